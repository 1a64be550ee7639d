// The page: the calculator at a terminal widget, run as a Linux terminal
// runs it, with the options kept in the address; and a script box, whose
// text runs as a script through a pipe would.
'use strict';

// The environment of every run, as a UTF-8 terminal's.
const environment = { LANG: 'C.UTF-8', TERM: 'xterm-256color' };
const form = document.getElementById('opciones');
const status = document.getElementById('estado');
let compiled = null;  // the program's WebAssembly.Module, compiled once
let run = null;       // the terminal's run: its host
const reportPath = 'informe.html';

// The options that are on or off: their names in the address and the form,
// and the program's arguments.
const flags = { x: '-x', p: '-p', e: '-e', double: '--double' };

// Returns the options of the address (?x&p&e&double&d=6) as arguments.
function argumentsOfAddress() {
  const query = new URLSearchParams(location.search);
  const args = [];
  for (const [name, argument] of Object.entries(flags)) if (query.has(name)) args.push(argument);
  const digits = query.get('d');
  if (digits && /^[0-9]{1,2}$/.test(digits)) args.push('-d', digits);
  return args;
}

// Shows the address's options in the form.
function showOptions() {
  const query = new URLSearchParams(location.search);
  for (const name of Object.keys(flags)) form.elements[name].checked = query.has(name);
  const select = form.elements.d;
  select.value = query.get('d') || '';
  if (select.value !== (query.get('d') || '')) select.value = '';
}

// Keeps the form's options in the address.
function keepOptions() {
  const parts = Object.keys(flags).filter((name) => form.elements[name].checked);
  if (form.elements.d.value) parts.push('d=' + form.elements.d.value);
  history.replaceState(null, '', parts.length ? '?' + parts.join('&') : location.pathname);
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
// `push`, a resize told by `resize`, an end by `close`.
function terminalHost(term) {
  const queue = [];
  let waiter = null;
  let resized = false;
  let closed = false;
  // Hands `value` to the read waiting, if any.
  const wake = (value) => { if (waiter) waiter(value); };
  return {
    inputIsTerminal: () => true,
    outputIsTerminal: () => true,
    columns: () => term.cols,
    takeResized() { const was = resized; resized = false; return was; },
    readStream: () => 0,
    readByte(timeoutMs, untilResized) {
      if (closed) return Promise.resolve(-2);
      if (queue.length > 0) return Promise.resolve(queue.shift());
      if (timeoutMs === 0 || (untilResized && resized)) return Promise.resolve(-1);
      if (!window.readyForKeys) window.readyForKeys = performance.now();
      return new Promise((resolve) => {
        const timer = timeoutMs > 0 ? setTimeout(() => wake(-1), timeoutMs) : null;
        waiter = (value) => {
          if (value === -3 && !untilResized) return;  // a resize wakes only a read that waits for one
          waiter = null;
          if (timer) clearTimeout(timer);
          resolve(value === -3 ? -1 : value);
        };
      });
    },
    push(bytes) {
      if (closed) return;
      queue.push(...bytes);
      // A read that waits takes the first; the rest wait for the next reads.
      if (waiter) wake(queue.shift());
    },
    resize() { resized = true; wake(-3); },
    close() { closed = true; wake(-2); },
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

const term = new Terminal({ convertEol: true, cursorBlink: true, fontSize: window.innerWidth < 480 ? 12 : 15,
                            scrollback: 5000, fontFamily: 'DejaVu Sans Mono, monospace' });
const fit = new FitAddon.FitAddon();
term.loadAddon(fit);
term.open(document.getElementById('terminal'));
window.detcomplejosTerminal = term;  // for the browser test
fit.fit();
// Tab and Shift+Tab move the focus on, as everywhere on the page: the
// terminal is no trap for the keyboard.
term.attachCustomKeyEventHandler((event) => event.key !== 'Tab');
term.onData((data) => run && run.push(new TextEncoder().encode(data)));
term.onResize(() => run && run.resize());
window.addEventListener('resize', () => fit.fit());

// Starts a new run at the terminal with the address's options.
function restart() {
  if (run) run.close();
  term.reset();
  const host = terminalHost(term);
  run = host;
  const args = argumentsOfAddress();
  status.textContent = 'En marcha: detcomplejos ' + args.join(' ');
  // The run's report of its working, kept by its host, for download.
  createDetcomplejos(programOptions(args.concat('--report=' + reportPath), host, (code) => {
    if (run !== host) return;
    host.close();
    status.textContent = `Terminado (estado ${code}). Pulse «Reiniciar» para empezar de nuevo.`;
  }));
  document.getElementById('informe').hidden = false;
  term.focus();
}

// Returns the text of the terminal run's report so far ("" before any).
function reportText() {
  return run ? new TextDecoder().decode(joined(run.report)) : '';
}
window.reportText = reportText;

// A run's end unwinds its program by throwing ExitStatus, uncaught when the
// program was resumed by a key: that is no error.
window.addEventListener('unhandledrejection', (event) => {
  if (event.reason && event.reason.name === 'ExitStatus') event.preventDefault();
});

for (let n = 1; n <= 17; n++) form.elements.d.add(new Option(String(n), String(n)));
showOptions();
form.addEventListener('change', () => { keepOptions(); restart(); });
document.getElementById('reiniciar').addEventListener('click', restart);
document.getElementById('teclas').addEventListener('click', (event) => {
  const button = event.target.closest('button');
  if (!button || !run) return;
  run.push(new TextEncoder().encode(button.dataset.keys));
  term.focus();
});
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

fetch('detcomplejos.wasm')
  .then((response) => response.arrayBuffer())
  .then((bytes) => WebAssembly.compile(bytes))
  .then((module) => { compiled = module; restart(); });
