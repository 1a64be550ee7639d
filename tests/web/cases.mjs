// Writes random cases for the differential run of the web build against the
// native one into DIR: NNNN.args (one argument a line) and NNNN.in (the
// script). Every operation, with every set of options; and numbers a hair
// above and below the midpoint of two neighbouring floats, which a parser
// that rounds twice (to double, then to float) gets wrong.
// Usage: node tests/web/cases.mjs DIR COUNT
import { mkdirSync, writeFileSync } from 'node:fs';

const [dir, countText] = process.argv.slice(2);
const count = Number(countText);
mkdirSync(dir, { recursive: true });

// Park and Miller's generator: the same cases on every run.
let seed = 38;
const rnd = (n) => { seed = (seed * 48271) % 2147483647; return seed % n; };
const pick = (list) => list[rnd(list.length)];
const digits = (n) => Array.from({ length: n }, () => rnd(10)).join('');

// Returns a real number as a student types it.
function real() {
  const r = rnd(8);
  const s = rnd(3) === 0 ? '-' : '';
  if (r === 0) return s + rnd(30);
  if (r === 1) return s + rnd(1000) + '.' + digits(1 + rnd(6));
  if (r === 2) return s + rnd(10) + '.' + digits(2) + 'e' + pick(['-', '', '+']) + rnd(40);
  if (r === 3) return s + rnd(100) + pick(['m', 'k', 'u', 'µ', 'n', 'M']);
  return s + rnd(100) + '.' + digits(2);
}

// Tokens that are rejected, and typed again as a value after them.
const rejected = ['x', '3,5', '1e', '--2', 'j*'];

// Returns a complex value in one of its forms.
function value() {
  switch (rnd(10)) {
    case 0: return `${rnd(100)}<${rnd(2) ? '-' : ''}${rnd(360)}`;
    case 1: return `${rnd(50)}∠${rnd(90)}°`;
    case 2: return `${real()}${pick(['+', '-'])}${rnd(50)}j`;
    case 3: return `${rnd(100)}+j*2*pi*50*${rnd(90)}m`;
    case 4: return `1/(j*2*pi*50*${1 + rnd(99)}u)`;
    case 5: return `(${rnd(50)}+${rnd(20)}j)||(-${1 + rnd(30)}j)`;
    case 6: return pick(rejected);
    default: return `${real()} ${real()}`;
  }
}

// Returns `n` values, a few to a line.
function values(n) {
  const out = [];
  for (let k = 0; k < n; k++) {
    let v = value();
    if (rejected.includes(v)) v += `\n${real()} ${real()}`;
    out.push(v + (k % 3 === 2 || k === n - 1 ? '\n' : ' '));
  }
  return out.join('');
}

// Returns one operation of a session: its key and what it reads.
function operation(extra) {
  const keys = extra ? 'abcdefgrmvx' : 'abcdx';
  const key = pick([...keys]);
  const order = 2 + rnd(4);
  switch (key) {
    case 'a': return 'a' + values(4);
    case 'b': return 'b' + values(9);
    case 'c': return 'c' + values(2);
    case 'd': return 'd' + values(12) + pick(['k', ' ', 's']);
    case 'e': return 'e' + values(6) + 'k';
    case 'f': return `f${order}\n` + values(order * order);
    case 'g': return `g${order}\n` + values(order * order + order) + 'k';
    case 'r': return 'r' + values(3) + 'k';
    case 'm': return `m1 1 ${value()}\nk`;
    case 'v': return `v${pick(['ans', 'conj(ans)*2', '10<30', 'x1+x2', '4.7k||1k'])}\n`;
    default: return pick(['?', 'z', 'Q', '\u001b[A']);
  }
}

// Returns the decimal expansion of the double `x` (> 0), every digit.
function exactDecimal(x) {
  const view = new DataView(new ArrayBuffer(8));
  view.setFloat64(0, x);
  const bits = view.getBigUint64(0);
  const exponent = Number((bits >> 52n) & 0x7ffn) - 1075;
  const mantissa = (bits & ((1n << 52n) - 1n)) | (1n << 52n);
  if (exponent >= 0) return (mantissa << BigInt(exponent)).toString();
  const scaled = (mantissa * 5n ** BigInt(-exponent)).toString().padStart(-exponent + 1, '0');
  return scaled.slice(0, exponent) + '.' + scaled.slice(exponent);
}

// Returns a number a hair above or below the midpoint of a random float
// and the next one up.
function nearMidpoint() {
  const view = new DataView(new ArrayBuffer(4));
  view.setUint32(0, ((107 + rnd(40)) << 23) | rnd(1 << 23));  // from 2^-20 to 2^20
  const f = view.getFloat32(0);
  view.setUint32(0, view.getUint32(0) + 1);
  const midpoint = exactDecimal((f + view.getFloat32(0)) / 2).replace(/0+$/, '');
  if (rnd(2)) return midpoint + '000000001';
  return midpoint.replace(/5$/, '4999999999');
}

const optionSets = [];
for (const extra of ['', '-x']) for (const polar of ['', '-p']) for (const eng of ['', '-e'])
  for (const dbl of ['', '--double']) for (const d of ['', '-d', '--digits=']) optionSets.push({ extra, polar, eng, dbl, d });

for (let c = 0; c < count; c++) {
  const o = optionSets[c % optionSets.length];
  const args = [o.extra, o.polar, o.eng, o.dbl].filter(Boolean);
  if (o.d === '-d') args.push('-d', String(1 + rnd(o.dbl ? 17 : 9)));
  if (o.d === '--digits=') args.push('--digits=' + (1 + rnd(o.dbl ? 17 : 9)));
  let script = '';
  if (c % 8 === 7) {
    // Near-midpoints, shown with a float's exact digits.
    args.splice(0, args.length, ...(o.extra ? ['-x'] : []), '-d', '9');
    for (let k = 0; k < 4; k++) script += 'a' + Array.from({ length: 4 }, () => `${nearMidpoint()} ${nearMidpoint()}\n`).join('');
  } else {
    for (let k = 1 + rnd(4); k > 0; k--) script += operation(o.extra !== '');
  }
  script += rnd(6) ? 's' : '';  // at times the script just ends
  const name = String(c).padStart(4, '0');
  writeFileSync(`${dir}/${name}.args`, args.map((a) => a + '\n').join(''));
  writeFileSync(`${dir}/${name}.in`, script);
}
