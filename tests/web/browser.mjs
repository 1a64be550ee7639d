// The page in a real headless chromium (Debian's, found on PATH), driven by
// puppeteer-core: it loads with no console error; keys typed at its terminal
// give the expected screen (a d session with phasors and -p, an editing key,
// recall, Ctrl+C cancelling with -x, a resize); the script box's output is
// the native program's bytes; a screenshot is saved. Measures the time to
// the first key, 2 000 scripted sessions against the native program, and the
// program's size after gzip, and prints them.
// Usage: node tests/web/browser.mjs SITE_DIR NATIVE_PROGRAM OUTPUT_DIR
import { createServer } from 'node:http';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, extname, dirname } from 'node:path';
import { gzipSync } from 'node:zlib';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, '../../web/package.json'));
const puppeteer = require('puppeteer-core');
const [site, native, output] = process.argv.slice(2);
mkdirSync(output, { recursive: true });
const limit = Number(process.env.WEB_WAIT_LIMIT_MS || 120000);  // the longest wait for any state, on a loaded machine
const failures = [];
const check = (ok, what) => { if (!ok) failures.push(what); };

// A static server of the site, on a port of its own.
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
                '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json' };
const server = createServer((request, response) => {
  const name = new URL(request.url, 'http://x').pathname.replace(/^\/$/, '/index.html');
  try {
    const body = readFileSync(join(site, name.replace(/\.\./g, '')));
    response.writeHead(200, { 'content-type': types[extname(name)] || 'application/octet-stream' });
    response.end(body);
  } catch {
    response.writeHead(404);
    response.end();
  }
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

const chromium = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const profile = mkdtempSync(join(tmpdir(), 'detcomplejos-chromium-'));
const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // chromium's sandbox refuses root
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args, userDataDir: profile,
                                         protocolTimeout: limit });
try {
  const page = await browser.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('requestfailed', (r) => errors.push('failed: ' + r.url()));
  // Returns the columns the run at `page`'s terminal lays its lines out within.
  const runColumns = (page) => page.evaluate(() => Number(/--columns=(\d+)/.exec(document.getElementById('estado').textContent)[1]));
  await page.setViewport({ width: 900, height: 900 });

  // Returns the terminal's screen, its lines joined.
  const screenOf = (page) => page.evaluate(() => {
    const buffer = window.detcomplejosTerminal.buffer.active;
    const lines = [];
    for (let i = 0; i < buffer.length; i++) lines.push(buffer.getLine(i).translateToString(true));
    return lines.join('\n').replace(/\n+$/, '');
  });
  // Waits until the screen holds `text` (a string or a RegExp), each run of
  // blanks in both as one space.
  const showsOn = async (page, text, what) => {
    try {
      await page.waitForFunction((t, isRegExp) => {
        const b = window.detcomplejosTerminal.buffer.active;
        let s = '';
        for (let i = 0; i < b.length; i++) s += b.getLine(i).translateToString(true) + '\n';
        s = s.replace(/[ \t]+/g, ' ');
        return isRegExp ? new RegExp(t).test(s) : s.includes(t);
      }, { timeout: limit, polling: 20 }, text instanceof RegExp ? text.source : text.replace(/[ \t]+/g, ' '),
      text instanceof RegExp);
      return true;
    } catch {
      failures.push(`${what}: the screen never showed ${text}; it shows:\n${await screenOf(page)}`);
      return false;
    }
  };
  const screen = () => screenOf(page);
  const shows = (text, what) => showsOn(page, text, what);
  // Types `text` into the terminal.
  const type = async (text) => { await page.focus('.xterm-helper-textarea'); await page.keyboard.type(text); };
  const press = async (key) => { await page.focus('.xterm-helper-textarea'); await page.keyboard.press(key); };
  // Returns the native program's output for `script` with `args`.
  const nativeOut = (args, script) =>
    spawnSync(native, args, { input: script, maxBuffer: 1 << 28, env: { LC_ALL: 'C.UTF-8', PATH: '/usr/bin:/bin' } }).stdout;

  // The load, and the time from navigation to the first key awaited.
  await page.goto(`${origin}/?x&p`, { waitUntil: 'load' });
  await page.waitForFunction(() => window.readyForKeys !== undefined, { timeout: limit, polling: 10 });
  const ready = await page.evaluate(() => window.readyForKeys);
  await shows('s)SALIR', 'the start');

  // A d session: phasors, an editing key, recall; the unknowns native's.
  const l1 = '10<30 2 1 3 -1 4 0';
  const l3 = '3 0 1 1 6∠90 2 -3';
  await type('d');
  await shows('Dé los elementos', 'option d');
  await type(l1 + 'x');
  await press('Backspace');
  await press('Enter');
  const typed = (line) => line.replace(/[.*+?^${}()|[\]\\<]/g, '\\$&') + ' ?\n';
  await shows(new RegExp(typed(l1)), 'the first line');
  await press('ArrowUp');
  await shows(new RegExp(typed(l1) + typed(l1).slice(0, -4)), 'the recalled line');
  await press('Enter');
  await type(l3);
  await press('Enter');
  await shows('Pulse una tecla', 'the pause');
  await type('k');
  await shows('Variable 3', 'the unknowns');
  const wide = await runColumns(page);
  const expected = nativeOut(['-x', '-p', `--columns=${wide}`], `d${l1}\n${l1}\n${l3}\nk`).toString();
  for (const line of expected.split('\n').filter((l) => l.startsWith('Variable')))
    await shows(line, 'the unknowns as the native program shows them');

  // The run's report holds the system's unknowns.
  const report = await page.evaluate(() => window.reportText());
  check(/<h1>Informe de detcomplejos<\/h1>/.test(report) && report.includes('<msub><mi>x</mi><mn>1</mn></msub>') &&
        report.includes('0.76') && report.includes('<svg'),
        'the report of the run lacks the system: ' + report.slice(0, 300));

  // Ctrl+C in a list cancels the operation with -x; the run goes on.
  await type('f3\n1 2 3 ');
  await press('Enter');
  await page.keyboard.down('Control'); await page.keyboard.press('c'); await page.keyboard.up('Control');
  await shows(/\^C(.*\n)*.*Opcion \(a b c/, 'Ctrl+C');
  const afterCancel = (await screen()).split('^C').pop();
  check(/CANCELADA(.*\n)*Opcion \(a b c d e f g r m n v s\):/.test(afterCancel), 'the line of the keys after Ctrl+C');

  // A resize: the line editor takes the new width (a long line scrolls
  // sideways within it) and the whole line is shown on Enter.
  const before = await page.evaluate(() => window.detcomplejosTerminal.cols);
  await page.setViewport({ width: 420, height: 900 });
  await page.waitForFunction((c) => window.detcomplejosTerminal.cols < c, { timeout: limit, polling: 20 }, before);
  const cols = await page.evaluate(() => window.detcomplejosTerminal.cols);
  await type('v');
  await shows(/Valor de una expresion\s*(\n.*)*:\s*$/, 'option v');
  const long = Array.from({ length: 12 }, (_, k) => `${k + 1}`).join('+') + '+' + '0+'.repeat(cols) + '1j';
  await type(long);
  // The cursor's row once every key is drawn: the line's end on it.
  await page.waitForFunction(() => {
    const b = window.detcomplejosTerminal.buffer.active;
    return b.getLine(b.cursorY + b.baseY).translateToString(true).trimEnd().endsWith('0+1j');
  }, { timeout: limit, polling: 20 }).catch(() => {});
  const row = await page.evaluate(() => {
    const b = window.detcomplejosTerminal.buffer.active;
    return b.getLine(b.cursorY + b.baseY).translateToString(true);
  });
  check(!row.includes('1+2+3+4') && row.length <= cols, `the long line did not scroll within ${cols} columns: "${row}"`);
  await press('Enter');
  const value = nativeOut(['-x', '-p', `--columns=${await runColumns(page)}`], `v${long}\n`).toString().split('\n').filter((l) => /=/.test(l)).pop();
  await shows(value, `the value of the long expression within ${await runColumns(page)} columns`);
  await page.screenshot({ path: join(output, 'page.png'), fullPage: true });

  // s ends the run with status 0, which the page tells.
  await type('s');
  await page.waitForFunction(() => /Terminado \(estado 0\)/.test(document.getElementById('estado').textContent),
                             { timeout: limit, polling: 20 }).catch(() => failures.push('the end of the run is not told'));

  // A key that comes before the new run waits for one is kept for its
  // first read: restarted and pressed in one task, "j" is an invalid option.
  await page.evaluate(() => {
    document.getElementById('reiniciar').click();
    document.querySelector('#teclas button[data-keys="j"]').click();
  });
  await shows('¡OPCION INVALIDA!', 'a key pressed as the run starts');
  await type('s');

  // At 360 pixels wide nothing goes beyond the screen's width.
  await page.setViewport({ width: 360, height: 740 });
  await page.waitForFunction(() => document.documentElement.scrollWidth <= 360, { timeout: limit, polling: 20 })
    .catch(() => failures.push('the page is wider than 360 pixels at 360'));
  await page.screenshot({ path: join(output, 'page-360.png'), fullPage: true });

  // Tab leaves the terminal for the next control.
  await press('Tab');
  check(await page.evaluate(() => !document.activeElement.classList.contains('xterm-helper-textarea')),
        'Tab does not leave the terminal');

  // The script box: its output is the native program's bytes.
  const script = 'c 1 2 3 4\nb 1 2 3 4 5 6 7 8 9 1 2 3 4 5 6 7 8 10\nd10∠30 2 3 1 1 1 2 2 2 1 0 1 0 1 1 1 0 1 0 2 2 2 1 1\nks';
  await page.evaluate((s) => { document.getElementById('guion').value = s; }, script);
  await page.click('#ejecutar');
  await page.waitForFunction(() => /\[estado \d+\]/.test(document.getElementById('salida').textContent),
                             { timeout: limit, polling: 20 });
  const boxText = await page.evaluate(() => document.getElementById('salida').textContent);
  const scriptNative = nativeOut(['-x', '-p'], script);
  check(boxText === scriptNative.toString() + '\n[estado 0]', 'the script box does not show the native output');
  const bytes = await page.evaluate(async (s) => {
    const r = await window.runScript(s, ['-x', '-p']);
    return { out: Array.from(r.out), err: Array.from(r.err), status: r.status };
  }, script);
  check(Buffer.from(bytes.out).equals(scriptNative) && bytes.status === 0, 'the script run is not the native bytes');

  // 2 000 scripted sessions, in the page and natively (the best of three each).
  const sessions = execFileSync(join(here, '../../bench/make_sessions.sh'), ['2000']);
  let nativeMs = Infinity;
  for (let k = 0; k < 3; k++) {
    const start = process.hrtime.bigint();
    const out = nativeOut([], sessions);
    nativeMs = Math.min(nativeMs, Number(process.hrtime.bigint() - start) / 1e6);
    if (k === 0) var sessionsNative = out;
  }
  const page2000 = await page.evaluate(async (s) => {
    let best = Infinity, out = null;
    for (let k = 0; k < 3; k++) {
      const start = performance.now();
      const r = await window.runScript(s, []);
      best = Math.min(best, performance.now() - start);
      out = r.out;
    }
    return { best, out: Array.from(out) };
  }, sessions.toString());
  if (!Buffer.from(page2000.out).equals(sessionsNative)) {
    writeFileSync(join(output, 'sessions.page.out'), Buffer.from(page2000.out));
    writeFileSync(join(output, 'sessions.native.out'), sessionsNative);
    failures.push(`the 2 000 sessions in the page are not the native bytes (both in ${output})`);
  }

  // A phone, 360×740 with touch, in a context of its own (storage and
  // service worker its own): every key a tap on the keypad.
  await page.close();  // the phone's page alone in front, its timers not held back
  const context = await browser.createBrowserContext();
  const phone = await context.newPage();
  await phone.bringToFront();
  phone.on('pageerror', (e) => errors.push('phone: ' + String(e)));
  // The browser's own request for /favicon.ico is not the page's.
  phone.on('console', (m) => { if (m.type() === 'error' && !/favicon/.test(m.location().url || '')) errors.push('phone: ' + m.text()); });
  const portrait = { width: 360, height: 740, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
  const landscape = { ...portrait, width: 740, height: 360, isLandscape: true };
  await phone.emulate({ viewport: portrait, userAgent: 'Mozilla/5.0 (Linux; Android 13; Phone) Mobile' });
  const onPhone = (text, what) => showsOn(phone, text, 'on the phone: ' + what);
  const phoneColumns = () => phone.evaluate(() => window.detcomplejosTerminal.cols);
  // Taps the keypad's keys for `text`, a key at a time ("\r" is Enter).
  const tap = async (text) => {
    for (const key of text) {
      const button = await phone.evaluateHandle((k) =>
        [...document.querySelectorAll('#teclas button')].find((b) => b.dataset.keys === k), key);
      if (!(await button.evaluate((b) => b !== undefined))) { failures.push(`no key ${JSON.stringify(key)} on the keypad`); return; }
      await button.tap();
    }
  };
  // Returns the logical lines that the terminal wrapped and that hold a
  // number's digits: none should.
  const wrappedNumbers = () => phone.evaluate(() => {
    const b = window.detcomplejosTerminal.buffer.active;
    const wrapped = [];
    for (let i = 1; i < b.length; i++) {
      if (!b.getLine(i).isWrapped) continue;
      const line = b.getLine(i - 1).translateToString(true) + b.getLine(i).translateToString(true);
      if (/\d\.\d/.test(line)) wrapped.push(line);
    }
    return wrapped;
  });
  // Returns the report without its title's time.
  const phoneReport = () => phone.evaluate(() => window.reportText().replace(/\d{4}-\d\d-\d\d \d\d:\d\d [+-]\d\d:\d\d/g, ''));
  await phone.goto(`${origin}/?p`, { waitUntil: 'load' });
  await phone.waitForFunction(() => window.readyForKeys !== undefined, { timeout: limit, polling: 10 });
  // Every target at least 24 pixels square, the keypad's keys 40, the
  // keypad in view, and a tap leaves the focus on the terminal.
  const small = await phone.evaluate(() => [...document.querySelectorAll('button, input, select, a:not([hidden])')]
    .filter((e) => e.offsetParent !== null)
    .map((e) => ({ e, r: e.getBoundingClientRect(), least: e.closest('#teclas') ? 40 : 24 }))
    .filter(({ r, least }) => r.width < least - 0.5 || r.height < least - 0.5)
    .map(({ e, r }) => `${e.outerHTML.slice(0, 60)} ${r.width.toFixed(0)}×${r.height.toFixed(0)}`));
  check(small.length === 0, 'targets too small on the phone: ' + small.join('; '));
  const padInView = () => phone.evaluate(() => {
    const r = document.getElementById('teclas').getBoundingClientRect();
    return r.top >= 0 && r.bottom <= window.visualViewport.height + 1;
  });
  check(await padInView(), 'the keypad is not in view on the phone');
  // The phone's keyboard hidden while the keypad types, and shown again; the focus stays.
  const keyboardMode = () => phone.evaluate(() => {
    const typing = document.querySelector('.xterm-helper-textarea');
    return `${typing.getAttribute('inputmode') || 'text'} ${document.activeElement === typing}`;
  });
  await phone.tap('#teclado');
  check(await keyboardMode() === 'none true', `the phone's keyboard is not hidden: ${await keyboardMode()}`);
  await phone.tap('#teclado');
  check(await keyboardMode() === 'text true', `the phone's keyboard is not shown again: ${await keyboardMode()}`);
  // Ctrl+C from the keypad without -x asks first; refused, the run goes on.
  let asked = '';
  phone.once('dialog', (dialog) => { asked = dialog.message(); dialog.dismiss(); });
  await tap('\x03');
  check(/termina/.test(asked) && await phone.evaluate(() => !window.detcomplejosRun().closed()),
        `Ctrl+C from the keypad did not ask first (${asked})`);
  const l1p = '10∠30 2 1 3 -1 4 0';
  await tap('d' + l1p + '\r' + l1p + '\r' + '3 0 1 1 6∠90 2 -3\r');
  await onPhone(/Determinante 3=.*\n.*°/, 'the silent pause of d');
  await tap('k');
  await onPhone('Variable 3', 'the unknowns of d');
  check(await phone.evaluate(() => document.activeElement.classList.contains('xterm-helper-textarea')),
        'a tap on the keypad moved the focus off the terminal');
  const phoneCols = await runColumns(phone);
  check(phoneCols >= 36, `the phone's terminal has ${phoneCols} columns, fewer than 36`);
  for (const line of nativeOut(['-p', `--columns=${phoneCols}`], `d${l1p}\n${l1p}\n3 0 1 1 6∠90 2 -3\nk`).toString()
    .split('\n').filter((l) => l.startsWith('Variable')))
    await onPhone(line, 'the unknowns of d as the native program lays them out');
  check((await wrappedNumbers()).length === 0, 'numbers wrapped on the phone: ' + (await wrappedNumbers()).join(' | '));

  // An option change keeps the work: -x ticked, the d session is there again under it.
  const reportBefore = await phoneReport();
  await phone.tap('input[name="x"]');
  await phone.waitForFunction(() => /-x/.test(document.getElementById('estado').textContent), { timeout: limit, polling: 20 });
  await onPhone(/Variable 3(.*\n)*.*Opcion \(/, 'the d session replayed under -x');
  const reportUnderX = await phoneReport();
  check(reportUnderX.length >= reportBefore.length - 10 && reportUnderX.includes('Variable') === reportBefore.includes('Variable'),
        `the report lost the work on an option change (${reportBefore.length} bytes, then ${reportUnderX.length})`);

  // A 4×4 g, turned to landscape halfway through its numbers.
  const rows = [0, 1, 2, 3].map((i) => [0, 1, 2, 3].map((j) => (i === j ? `${8 + i} -${j + 1}` : `${j - i} ${i + 1}`)).join(' ') + ` ${i + 5} 0`);
  await tap('g4\r' + rows[0] + '\r' + rows[1] + '\r');
  await phone.setViewport(landscape);
  await phone.waitForFunction((c) => window.detcomplejosTerminal.cols !== c, { timeout: limit, polling: 20 }, phoneCols);
  await onPhone(/elemento|\(1,1\)|Dé los elementos/, 'the g session after the rotation');
  await tap(rows[2] + '\r' + rows[3] + '\r');
  await onPhone('Pulse una tecla', 'the pause of g');
  await tap('k');
  await onPhone('Variable 4', 'the unknowns of g');
  const wideCols = await runColumns(phone);
  const gScript = `d${l1p}\n${l1p}\n3 0 1 1 6∠90 2 -3\nkg4\n${rows.join('\n')}\nk`;
  for (const line of nativeOut(['-x', '-p', `--columns=${wideCols}`], gScript).toString().split('\n').filter((l) => /^Variable [1-4]/.test(l)))
    await onPhone(line, 'the unknowns of g as the native program lays them out after the rotation');
  check((await wrappedNumbers()).length === 0, 'numbers wrapped after the rotation: ' + (await wrappedNumbers()).join(' | '));
  await phone.setViewport(portrait);
  await phone.waitForFunction((c) => window.detcomplejosTerminal.cols !== c, { timeout: limit, polling: 20 }, wideCols);
  await onPhone('Variable 4', 'the unknowns of g back in portrait');
  check((await wrappedNumbers()).length === 0, 'numbers wrapped back in portrait: ' + (await wrappedNumbers()).join(' | '));
  await phone.screenshot({ path: join(output, 'phone.png') });

  // The screen reader's view holds the unknowns.
  await phone.waitForFunction(() => /Variable 4/.test(document.getElementById('lectura').textContent), { timeout: limit, polling: 20 })
    .catch(() => failures.push('the live region never read Variable 4'));
  const tree = JSON.stringify(await phone.accessibility.snapshot());
  check(/Variable 4/.test(tree), 'the accessibility snapshot lacks the unknowns');
  check(/Terminal de la calculadora/.test(tree), 'the terminal is not named in the accessibility snapshot');

  // A reload, Back and Forward, and a reload offline give the same screen and report.
  const screenAfterG = (await screenOf(phone)).replace(/\s+$/, '');
  const reportAfterG = await phoneReport();
  const sameAgain = async (what) => {
    await phone.waitForFunction(() => window.readyForKeys !== undefined, { timeout: limit, polling: 10 });
    await onPhone('Variable 4', what);
    await phone.waitForFunction((n) => window.reportText().length >= n, { timeout: limit, polling: 20 }, reportAfterG.length - 30)
      .catch(() => {});
    const again = (await screenOf(phone)).replace(/\s+$/, '');
    check(again === screenAfterG, `${what}: the screen differs:\n${again.slice(-600)}`);
    check(await phoneReport() === reportAfterG, `${what}: the report differs`);
  };
  await phone.reload({ waitUntil: 'load' });
  await sameAgain('a reload');
  await phone.goto(`${origin}/icon.svg`, { waitUntil: 'load' });
  await phone.goBack({ waitUntil: 'load' });
  await sameAgain('Back');
  await phone.goForward({ waitUntil: 'load' });
  await phone.goBack({ waitUntil: 'load' });
  await sameAgain('Forward and Back');
  await phone.evaluate(() => navigator.serviceWorker.ready);
  await phone.reload({ waitUntil: 'load' });  // now under the service worker
  await phone.setOfflineMode(true);
  await phone.reload({ waitUntil: 'load' });
  await sameAgain('a reload offline');
  check(await phone.evaluate(() => navigator.serviceWorker.controller !== null), 'offline, the page is not the service worker\'s');
  await phone.setOfflineMode(false);

  // A paste of 1 MB is taken whole: the line keeps what it holds, and the run goes on.
  await tap('v');
  await onPhone(/Valor de una expresion(.*\n)*.*:\s*$/, 'option v before the paste');
  await phone.evaluate(() => window.detcomplejosTerminal.paste('1+'.repeat(1 << 19)));
  await phone.waitForFunction(() => window.detcomplejosRun().unread() === 0, { timeout: limit, polling: 50 })
    .catch(() => failures.push('the 1 MB paste was not read'));
  await tap('1\r');
  await onPhone(/= *[0-9]/, 'the value of the pasted expression');
  await tap('c1 2 3 4\r');
  await onPhone(/0\.4\d*/, 'a division after the paste');

  // The address's options that the program refuses are told, in Spanish, and the run starts without them.
  for (const [query, refused] of [['?d=12', true], ['?d=99', true], ['?double&d=12', false], ['?d=9', false]]) {
    await phone.evaluate(() => localStorage.clear());
    await phone.goto(`${origin}/${query}`, { waitUntil: 'load' });
    await phone.waitForFunction(() => window.readyForKeys !== undefined, { timeout: limit, polling: 10 });
    const told = await phone.evaluate(() => ({ text: document.getElementById('rechazo').hidden ? '' : document.getElementById('rechazo').textContent,
                                               address: location.search, running: /En marcha/.test(document.getElementById('estado').textContent),
                                               offered: document.querySelector('select[name="d"]').options.length - 1 }));
    check(told.running, `${query}: the run did not start`);
    if (refused) check(/número de cifras no válido/.test(told.text) && !/help/.test(told.text) && !/d=/.test(told.address),
                       `${query}: the refusal is not told in Spanish, or the address keeps it: ${JSON.stringify(told)}`);
    else check(told.text === '' && told.address === query, `${query}: refused: ${JSON.stringify(told)}`);
    check(told.offered === (query.includes('double') ? 17 : 9), `${query}: the digits list offers ${told.offered}`);
  }
  // «Nueva sesión» asks first when there is work, and then starts afresh.
  await tap('c');
  await onPhone('Escriba el numerador', 'a division begun');
  let askedAfresh = '';
  phone.once('dialog', (dialog) => { askedAfresh = dialog.message(); dialog.accept(); });
  await phone.tap('#nueva');
  await phone.waitForFunction(() => JSON.parse(localStorage.getItem('detcomplejos.sesion')).pieces.length === 0,
                              { timeout: limit, polling: 20 }).catch(() => failures.push('«Nueva sesión» kept the keys'));
  check(/sesión nueva/.test(askedAfresh), '«Nueva sesión» did not ask first');
  await context.close();

  const gz = (name) => gzipSync(readFileSync(join(site, name)), { level: 9 }).length;
  const size = gz('detcomplejos.wasm') + gz('detcomplejos.js');
  const widget = gz('xterm.js') + gz('xterm.css') + gz('addon-fit.js');
  const everything = readdirSync(site).reduce((n, name) => n + gz(name), 0);  // all that the page loads
  check(errors.length === 0, 'console errors: ' + errors.join('; '));

  const figures = {
    ready_ms: Math.round(ready),
    sessions_2000_page_ms: Math.round(page2000.best),
    sessions_2000_native_ms: Number(nativeMs.toFixed(1)),
    ratio: Number((page2000.best / nativeMs).toFixed(1)),
    program_gzip_bytes: size,
    widget_gzip_bytes: widget,
    everything_gzip_bytes: everything,
  };
  writeFileSync(join(output, 'figures.json'), JSON.stringify(figures, null, 1) + '\n');
  console.log(`web: in chromium: ready for the first key ${figures.ready_ms} ms after navigation;` +
              ` 2 000 sessions ${figures.sessions_2000_page_ms} ms (native ${figures.sessions_2000_native_ms} ms,` +
              ` ${figures.ratio}×); .wasm+.js ${(size / 1024).toFixed(1)} KiB after gzip (widget ${(widget / 1024).toFixed(1)} KiB,` +
              ` everything the page loads ${(everything / 1024).toFixed(1)} KiB);` +
              ` screenshot ${join(output, 'page.png')}`);
  // The program and its glue at most 160 KiB after gzip, the hand-in
  // report's HTML and diagrams among them: no load moves the figure (only
  // the compressor's version, by about 1 KiB), so it is always checked.
  check(size <= 160 * 1024, `the program and its glue take ${size} bytes after gzip, above 160 KiB`);
  if (process.env.DETCOMPLEJOS_WEB_LIMITS) {
    check(figures.ready_ms <= 300, `ready after ${figures.ready_ms} ms, above 300`);
    check(figures.ratio <= 25, `2 000 sessions at ${figures.ratio}× native, above 25×`);
  }
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
if (failures.length) {
  for (const f of failures) console.error('web: ' + f);
  process.exit(1);
}
