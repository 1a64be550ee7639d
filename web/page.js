// The page: the calculator at a terminal widget, run as a Linux terminal
// runs it, laid out within the terminal's columns, with the options kept in
// the address and the keys of the run kept in the browser's storage; and a
// script box, whose text runs as a script through a pipe would.
'use strict';

// The environment of every run, as a Spanish UTF-8 terminal's.
const environment = { LANG: 'es_ES.UTF-8', TERM: 'xterm-256color' };
const form = document.getElementById('opciones');
const status = document.getElementById('estado');
const refusal = document.getElementById('rechazo');
const pad = document.getElementById('teclas');
let compiled = null;  // the program's WebAssembly.Module, compiled once
let run = null;       // the terminal's run: its host
const reportPath = 'informe.html';
const storageKey = 'detcomplejos.sesion';

// The options that are on or off: their names in the address and the form,
// and the program's arguments.
const flags = { x: '-x', p: '-p', e: '-e', double: '--double' };
// The most digits each storage shows: a float's, and a double's.
const mostDigits = { float: 9, double: 17 };
// The columns the program lays its lines out within, at the least and most.
const fewestColumns = 40;
const mostColumns = 250;

// Returns the address's options: the flags on, and the digits asked ("" for none).
function addressOptions() {
  const query = new URLSearchParams(location.search);
  return { on: Object.keys(flags).filter((name) => query.has(name)), digits: query.get('d') || '' };
}

// Returns the program's arguments for `options`.
function argumentsOf(options) {
  const args = options.on.map((name) => flags[name]);
  if (options.digits) args.push('-d', options.digits);
  return args;
}

// Returns the address's options as arguments.
function argumentsOfAddress() { return argumentsOf(addressOptions()); }

// Offers in the digits list what the chosen storage shows.
function offerDigits() {
  const select = form.elements.d;
  const most = form.elements.double.checked ? mostDigits.double : mostDigits.float;
  const chosen = select.value;
  while (select.options.length > 1) select.remove(1);
  for (let n = 1; n <= most; n++) select.add(new Option(String(n), String(n)));
  select.value = Number(chosen) <= most ? chosen : '';
}

// Shows `options` in the form.
function showOptions(options) {
  for (const name of Object.keys(flags)) form.elements[name].checked = options.on.includes(name);
  offerDigits();
  form.elements.d.value = options.digits;
  if (form.elements.d.value !== options.digits) form.elements.d.value = '';
}

// Keeps `options` in the address.
function keepOptions(options) {
  const parts = options.on.slice();
  if (options.digits) parts.push('d=' + options.digits);
  history.replaceState(null, '', parts.length ? '?' + parts.join('&') : location.pathname);
}

// Returns the form's options.
function formOptions() {
  return { on: Object.keys(flags).filter((name) => form.elements[name].checked), digits: form.elements.d.value };
}

// Returns the options for an instance of the program: its arguments, host
// and environment, from the compiled module, its end told to `onExit`.
function programOptions(args, host, onExit) {
  return {
    arguments: args,
    host,
    environment,
    onExit,
    instantiateWasm(imports, receiveInstance) {
      WebAssembly.instantiate(compiled, imports).then((instance) => receiveInstance(instance));
      return {};
    },
  };
}

// Returns a host for a run at the terminal widget `term`: keys pushed by
// `push` in pieces as they came (a key's bytes, or a paste), a resize told
// by `resize`, an end by `close`. The rest of a key's sequence comes in its
// own piece or not at all, so a run given the same pieces reads the same
// keys however fast they come.
function terminalHost(term) {
  const pieces = [];           // the pieces not yet begun
  let piece = new Uint8Array(0);
  let at = 0;                  // the next byte of `piece`
  let waiter = null;
  let resized = false;
  let closed = false;
  // Returns the next byte that has come, -1 if none is there.
  const next = () => {
    while (at === piece.length && pieces.length > 0) { piece = pieces.shift(); at = 0; }
    if (at === piece.length) return -1;
    host.consumed++;
    return piece[at++];
  };
  const host = {
    consumed: 0,  // the bytes the program has read
    inputIsTerminal: () => true,
    outputIsTerminal: () => true,
    columns: () => term.cols,
    takeResized() { const was = resized; resized = false; return was; },
    readStream: () => 0,
    // Returns a byte that has come, or what the read gets without one: -2
    // once ended, -1 for a read that does not wait (or waits only for the
    // rest of a piece), -4 for one that waits.
    takeByte(timeoutMs) {
      if (closed) return -2;
      if (at < piece.length) return next();
      if (timeoutMs > 0) return -1;
      const byte = next();
      return byte >= 0 || timeoutMs === 0 ? byte : -4;
    },
    // Waits for a key, the end, or a resize where `untilResized`.
    readByte(timeoutMs, untilResized) {
      if (closed) return Promise.resolve(-2);
      if (untilResized && resized) return Promise.resolve(-1);
      if (!window.readyForKeys) window.readyForKeys = performance.now();
      return new Promise((resolve) => {
        waiter = (event) => {
          if (event === 'resize' && !untilResized) return;  // a resize wakes only a read that waits for one
          waiter = null;
          resolve(event === 'close' ? -2 : event === 'resize' ? -1 : next());
        };
      });
    },
    push(bytes) {
      if (closed || bytes.length === 0) return;
      pieces.push(bytes);
      if (waiter) waiter('key');
    },
    // The bytes that have come and are not read yet.
    unread: () => piece.length - at + pieces.reduce((n, p) => n + p.length, 0),
    resize() { resized = true; if (waiter) waiter('resize'); },
    close() { closed = true; if (waiter) waiter('close'); },
    closed: () => closed,
    // The run's one file, its report, is kept for download.
    report: [],
    openFile() { this.report.length = 0; return 3; },
    closeFile: () => 0,
    write(fd, bytes) {
      if (fd === 3) this.report.push(bytes.slice());
      else if (!closed) term.write(bytes.slice());
      return 0;
    },
    errorNumber: () => 0,
    die() {},
  };
  return host;
}

// Returns the host of a script run: `input` as standard input, the output
// and error kept.
function scriptHost(input) {
  let at = 0;
  const out = [];
  const err = [];
  return {
    out, err,
    inputIsTerminal: () => false,
    outputIsTerminal: () => false,
    columns: () => 80,
    takeResized: () => false,
    readStream(into) {
      const n = Math.min(into.length, input.length - at);
      into.set(input.subarray(at, at + n));
      at += n;
      return n;
    },
    takeByte: () => -2,
    readByte: async () => -2,
    write(fd, bytes) { (fd === 2 ? err : out).push(bytes.slice()); return 0; },
    errorNumber: () => 0,
    die() {},
  };
}

// Returns the bytes of `pieces` one after the other.
function joined(pieces) {
  const all = new Uint8Array(pieces.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of pieces) { all.set(p, at); at += p.length; }
  return all;
}

// Runs `text` as a script with the address's options; resolves to its
// output, error and status.
function runScript(text, args = argumentsOfAddress()) {
  const host = scriptHost(new TextEncoder().encode(text));
  return new Promise((resolve) => {
    createDetcomplejos(programOptions(args, host, (code) => resolve({ out: joined(host.out), err: joined(host.err), status: code })));
  });
}
window.runScript = runScript;

// The status of a command line that the program refuses.
const refusedStatus = 2;

// Resolves to the address's options that the program takes, and the
// program's own words for the digits it refuses ("" where it takes them).
async function acceptedOptions() {
  const options = addressOptions();
  if (!options.digits) return { options, refused: '' };
  const probe = await runScript('', argumentsOf(options));
  if (probe.status !== refusedStatus) return { options, refused: '' };
  // The program's reason, without its pointer to a help the page does not have.
  const reason = new TextDecoder().decode(probe.err).trim().replace(/^detcomplejos: /, '').replace(/; [^;]*--help.*$/, '');
  return { options: { on: options.on, digits: '' }, refused: `-d ${options.digits} rechazada: ${reason}. La sesión empieza sin ella.` };
}

// The keys of the session, each piece as it came, and whether its run
// ended, kept in the browser's storage so that a reload brings them back.
const session = { pieces: [], ended: false };

// Brings back the kept session, if any.
function loadSession() {
  try {
    const kept = JSON.parse(localStorage.getItem(storageKey) || 'null');
    if (kept && Array.isArray(kept.pieces)) Object.assign(session, { pieces: kept.pieces, ended: !!kept.ended });
  } catch {
    session.pieces = [];
  }
}

// Keeps the session in the browser's storage; tells when it cannot.
function keepSession() {
  try {
    localStorage.setItem(storageKey, JSON.stringify(session));
  } catch {
    status.textContent = 'No se pueden guardar las teclas en el navegador: una recarga perderá la sesión. (The keys cannot be kept.)';
  }
}

// Keeps only the pieces that the run read: `bytes` of them.
function keepRead(bytes) {
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  const pieces = [];
  for (const p of session.pieces) {
    if (bytes <= 0) break;
    const encoded = encoder.encode(p);
    pieces.push(encoded.length <= bytes ? p : decoder.decode(encoded.subarray(0, bytes)));
    bytes -= encoded.length;
  }
  session.pieces = pieces;
}

// Drops the key that ended the run, so that a run of the same keys goes on
// where that one stopped.
function dropEndingKey() {
  if (!session.ended) return;
  const last = session.pieces.pop() || '';
  const rest = new TextDecoder().decode(new TextEncoder().encode(last).slice(0, -1));
  if (rest) session.pieces.push(rest);
  session.ended = false;
}

// The terminal's font: the larger size where the screen is wide, and small
// enough on any screen for the fewest columns the program lays out within.
const fontSizes = { wide: 15, narrow: 12, least: 7 };
const term = new Terminal({ convertEol: true, cursorBlink: true, fontSize: fontSizes.wide,
                            scrollback: 5000, fontFamily: 'DejaVu Sans Mono, monospace' });
const fit = new FitAddon.FitAddon();
term.loadAddon(fit);
term.open(document.getElementById('terminal'));
window.detcomplejosTerminal = term;  // for the browser test
const typing = document.querySelector('.xterm-helper-textarea');
typing.setAttribute('aria-label', 'Terminal de la calculadora: escriba aquí las teclas (calculator terminal)');

// Fits the terminal to its box: the font for the box's width, then the
// columns and rows.
function fitTerminal() {
  const box = document.getElementById('terminal');
  if (window.matchMedia('(pointer: coarse)').matches) {
    // On a touch screen the terminal takes what the keypad leaves of the screen in view.
    const view = window.visualViewport || { height: window.innerHeight };
    box.style.height = Math.max(160, Math.floor(view.height - pad.offsetHeight - 8)) + 'px';
  } else {
    box.style.height = '';
  }
  let size = box.clientWidth < 480 ? fontSizes.narrow : fontSizes.wide;
  term.options.fontSize = size;
  let dimensions = fit.proposeDimensions();
  while (dimensions && dimensions.cols < fewestColumns && size > fontSizes.least) {
    term.options.fontSize = --size;
    dimensions = fit.proposeDimensions();
  }
  fit.fit();
}

// Returns the program's arguments at the terminal: the options, its columns, its report.
function terminalArguments(options) {
  const columns = Math.min(mostColumns, Math.max(fewestColumns, term.cols));
  return argumentsOf(options).concat('--columns=' + columns, '--report=' + reportPath);
}

// The lines the program completed, the latest last, for the live region.
const spoken = document.getElementById('lectura');
const spokenLines = [];
const spokenKept = 40;
let speaking = null;

// Writes the lines completed since the last time to the live region.
function speak() {
  speaking = null;
  while (spoken.childElementCount > spokenKept) spoken.firstElementChild.remove();
  for (const line of spokenLines.splice(0)) {
    const element = document.createElement('div');
    element.textContent = line;
    spoken.append(element);
  }
  while (spoken.childElementCount > spokenKept) spoken.firstElementChild.remove();
}

// Takes the line the cursor has just left for the live region.
term.onLineFeed(() => {
  const buffer = term.buffer.active;
  const line = buffer.getLine(buffer.baseY + buffer.cursorY - 1);
  const text = line ? line.translateToString(true).replace(/\s+/g, ' ').trim() : '';
  if (!text) return;
  spokenLines.push(text);
  if (spokenLines.length > spokenKept) spokenLines.shift();
  if (!speaking) speaking = setTimeout(speak, 50);
});

// Shows which of the address's options the program refuses, in its own
// words, and keeps in the address only those it takes.
async function checkAddress() {
  const { options, refused } = await acceptedOptions();
  refusal.textContent = refused;
  refusal.hidden = !refused;
  if (refused) { keepOptions(options); showOptions(options); }
}

// Starts a run at the terminal with the address's options, given the keys
// of the session again.
function restart() {
  const options = addressOptions();
  if (run) run.close();
  term.reset();
  spoken.replaceChildren();
  spokenLines.length = 0;
  const host = terminalHost(term);
  run = host;
  const args = terminalArguments(options);
  host.runColumns = term.cols;
  status.textContent = 'En marcha (running): detcomplejos ' + args.slice(0, -1).join(' ');
  // The run's report of its working, kept by its host, for download.
  createDetcomplejos(programOptions(args, host, (code) => {
    if (run !== host) return;
    host.close();
    keepRead(host.consumed);
    session.ended = true;
    keepSession();
    status.textContent = `Terminado (estado ${code}). «Reiniciar» sigue la sesión; «Nueva sesión» empieza de cero.` +
      ' (Ended: Restart goes on with the session; New session starts afresh.)';
  }));
  for (const p of session.pieces) host.push(new TextEncoder().encode(p));
  document.getElementById('informe').hidden = false;
}

// Starts the run again under the form's options, the session's keys given
// again but for the key that ended it.
function restartWithForm() {
  keepOptions(formOptions());
  dropEndingKey();
  keepSession();
  return restart();
}

// Types `text` at the run: kept in the session, then given to the program.
function typeKeys(text) {
  if (!run || run.closed() || !text) return;
  session.pieces.push(text);
  keepSession();
  run.push(new TextEncoder().encode(text));
}

// Returns the text of the terminal run's report so far ("" before any).
function reportText() {
  return run ? new TextDecoder().decode(joined(run.report)) : '';
}
window.reportText = reportText;
window.detcomplejosRun = () => run;  // for the browser test

// A run's end unwinds its program by throwing ExitStatus, uncaught when the
// program was resumed by a key: that is no error.
window.addEventListener('unhandledrejection', (event) => {
  if (event.reason && event.reason.name === 'ExitStatus') event.preventDefault();
});

// Tab and Shift+Tab move the focus on, as everywhere on the page: the
// terminal is no trap for the keyboard.
term.attachCustomKeyEventHandler((event) => event.key !== 'Tab');
term.onData(typeKeys);

// A new width starts the run again laid out within it, the session's keys
// given again; any other change of size goes to the line being edited.
let refitting = null;
term.onResize(() => {
  if (!run) return;
  if (run.runColumns !== term.cols) restart();
  else run.resize();
});
// Fits the terminal once the screen's size has settled.
const refit = () => { clearTimeout(refitting); refitting = setTimeout(fitTerminal, 60); };
window.addEventListener('resize', refit);
if (window.visualViewport) {
  window.visualViewport.addEventListener('resize', refit);
  window.visualViewport.addEventListener('scroll', placePad);
  window.visualViewport.addEventListener('resize', placePad);
}

// Keeps the keypad of a touch screen at the bottom of the screen in view,
// above the phone's keyboard.
function placePad() {
  const view = window.visualViewport;
  if (!view || !window.matchMedia('(pointer: coarse)').matches) { pad.style.transform = ''; return; }
  const hidden = window.innerHeight - (view.offsetTop + view.height);
  pad.style.transform = hidden > 0 ? `translateY(${-hidden}px)` : '';
}

form.addEventListener('change', (event) => {
  if (event.target.name === 'double') offerDigits();
  restartWithForm();
});
document.getElementById('reiniciar').addEventListener('click', restartWithForm);
document.getElementById('nueva').addEventListener('click', () => {
  if (session.pieces.length > 0 && !confirm('¿Empezar una sesión nueva? Se pierden los datos escritos. (Start afresh? The typed work is lost.)')) return;
  session.pieces = [];
  session.ended = false;
  keepSession();
  restart();
});

// A tap on the keypad types its key and leaves the focus where it was.
pad.addEventListener('pointerdown', (event) => { if (event.target.closest('button')) event.preventDefault(); });
pad.addEventListener('click', (event) => {
  const button = event.target.closest('button');
  if (!button) return;
  if (button.id === 'teclado') { togglePhoneKeyboard(button); return; }
  const keys = button.dataset.keys;
  const extra = addressOptions().on.includes('x');
  if (keys === '\x03' && !extra && !confirm('Ctrl+C termina la sesión. ¿Terminarla? (Ctrl+C ends the run. End it?)')) return;
  typeKeys(keys);
});

// Hides the phone's own keyboard while the keypad types, or shows it again.
function togglePhoneKeyboard(button) {
  const hide = button.getAttribute('aria-pressed') !== 'true';
  button.setAttribute('aria-pressed', String(hide));
  typing.setAttribute('inputmode', hide ? 'none' : 'text');
  if (document.activeElement === typing) { typing.blur(); typing.focus(); }
}

document.getElementById('ejecutar').addEventListener('click', async () => {
  const result = await runScript(document.getElementById('guion').value);
  const text = new TextDecoder().decode(result.out) + new TextDecoder().decode(result.err);
  document.getElementById('salida').textContent = text + `\n[estado ${result.status}]`;
  const link = document.getElementById('descargar');
  if (link.href) URL.revokeObjectURL(link.href);
  link.href = URL.createObjectURL(new Blob([result.out], { type: 'text/plain;charset=utf-8' }));
  link.hidden = false;
});

document.getElementById('informe').addEventListener('click', (event) => {
  const link = event.currentTarget;
  if (link.href) URL.revokeObjectURL(link.href);
  link.href = URL.createObjectURL(new Blob([reportText()], { type: 'text/html;charset=utf-8' }));
});

// The page's files, kept by the service worker for use offline.
if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});

showOptions(addressOptions());
loadSession();
fitTerminal();
placePad();
fetch('detcomplejos.wasm')
  .then((response) => response.arrayBuffer())
  .then((bytes) => WebAssembly.compile(bytes))
  .then(async (module) => {
    compiled = module;
    await checkAddress();
    restart();
    // On a touch screen the terminal fills the screen above the keypad.
    if (window.matchMedia('(pointer: coarse)').matches) document.getElementById('terminal').scrollIntoView({ block: 'start' });
    term.focus();
  });
