// Reads the results back from a screen and from a report in either form, as
// canonical numbers ("154.7e-3", "inf", "nan"), so that the two compare.

// The powers of ten of the SI prefixes the screen writes.
const prefixes = { y: -24, z: -21, a: -18, f: -15, p: -12, n: -9, 'µ': -6, m: -3, k: 3, M: 6, G: 9, T: 12, P: 15,
  E: 18, Z: 21, Y: 24 };

// A number of the screen: "-154.7m", "1.5e-07", "340.3e36", "12.50", "inf".
export const screenNumber = (text) => {
  const t = text.replace(/°$/, '');
  if (/^-?inf$|^-?nan$/.test(t)) return t.replace(/^-nan$/, 'nan');
  let m = /^(-?[\d.]+)e([+-]?\d+)$/.exec(t);
  if (m) return `${m[1]}e${Number(m[2])}`;
  m = /^(-?[\d.]+)(µ|[yzafpnmkMGTPEZY])$/u.exec(t);
  if (m) return `${m[1]}e${prefixes[m[2]]}`;
  return `${t}e0`;
};

// Two canonical numbers alike, a zero's sign aside.
export const same = (a, b) => a === b || (a.replace(/^-/, '') === b.replace(/^-/, '') && /^-?[0.]+e/.test(a));

// The results of a screen, in order: [label, re, im] and, with polar
// columns, the magnitude and the angle.
export const screenResults = (screen) => {
  const out = [];
  for (const line of screen.split('\n')) {
    const m = /^(Determinante|Variable|Division|Valor)[ \d]*=\s+(\S+)\s+(\S+) j(?:\s+(\S+)\s+(\S+)°)?/.exec(line);
    if (m) out.push([m[1].replace(/ \d/, ''), ...m.slice(2).filter((x) => x !== undefined).map(screenNumber)]);
  }
  return out;
};

// The equations of a list of formulas: a formula that starts with "=" goes
// on the one before.
const equations = (formulas, continued) => {
  const out = [];
  for (const f of formulas) {
    if (out.length > 0 && continued(f)) out[out.length - 1] += f;
    else out.push(f);
  }
  return out;
};

// Returns the results of equations split at "=" by `split`, their numbers
// read by `rect` and `polar`: a determinant's value, an unknown, a
// quotient, a value.
const results = (eqs, split, kindOf, rect, polar) => {
  const out = [];
  for (const eq of eqs) {
    const sides = split(eq);
    const kind = kindOf(sides[0]);
    if (!kind || sides.length < 3) continue;
    const r = rect(sides[sides.length - 2]);
    const p = polar(sides[sides.length - 1]);
    if (r && p) out.push([kind, ...r, ...p]);
    else out.push([kind, 'unread', eq]);
  }
  return out;
};

// A LaTeX number: "-154.7\times10^{-3}", "\infty".
const texNumber = (t) => {
  const s = t.trim();
  if (s === '\\infty') return 'inf';
  if (s === '-\\infty') return '-inf';
  if (s === '\\mathrm{NaN}') return 'nan';
  const m = /^(-?[\d.]+)(?:\\times10\^\{(-?\d+)\})?$/.exec(s);
  return m ? `${m[1]}e${Number(m[2] ?? 0)}` : null;
};

// The results of a Markdown report's $$ blocks.
export const markdownResults = (blocks) => results(
  equations(blocks, (b) => b.startsWith(' = ')),
  (eq) => eq.split(' = '),
  (first) => (/^\\det A(_\{\d\})?$/.test(first) ? 'Determinante' : /^x_\{\d\}$/.test(first) ? 'Variable'
    : first.startsWith('\\frac') ? 'Division' : first === '\\text{Valor}' ? 'Valor' : null),
  (side) => {
    const m = /^(.*) ([+-]) (.*)\\,j$/.exec(side);
    const [re, im] = m ? [texNumber(m[1]), texNumber(m[3])] : [null, null];
    return re && im ? [re, m[2] === '-' && !im.startsWith('-') ? `-${im}` : im] : null;
  },
  (side) => {
    const m = /^(.*)\\angle\{(.*)\^\\circ\}$/.exec(side);
    const [mag, ang] = m ? [texNumber(m[1]), texNumber(m[2])] : [null, null];
    return mag && ang ? [mag, ang] : null;
  });

// A MathML number: <mn>−154.7</mn><mo>×</mo><msup><mn>10</mn><mn>−3</mn></msup>.
const mmlNumber = (t) => {
  const s = t.replace(/\u2212/g, '-');
  if (s === '<mi>&#x221E;</mi>') return 'inf';
  if (s === '<mo>-</mo><mi>&#x221E;</mi>') return '-inf';
  if (s === '<mi mathvariant="normal">NaN</mi>') return 'nan';
  const m = /^<mn>(-?[\d.]+)<\/mn>(?:<mo>&#xD7;<\/mo><msup><mn>10<\/mn><mn>(-?\d+)<\/mn><\/msup>)?$/.exec(s);
  return m ? `${m[1]}e${Number(m[2] ?? 0)}` : null;
};

// The results of an HTML report's block formulas (their MathML).
export const htmlResults = (blocks) => results(
  equations(blocks, (b) => b.startsWith('<mo>=</mo>')),
  (eq) => eq.split('<mo>=</mo>'),
  (first) => (/^<mi>det<\/mi><mo>&#x2061;<\/mo>(<mi>A<\/mi>|<msub><mi>A<\/mi><mn>\d<\/mn><\/msub>)$/.test(first)
    ? 'Determinante' : /^<msub><mi>x<\/mi><mn>\d<\/mn><\/msub>$/.test(first) ? 'Variable'
      : first.startsWith('<mfrac>') ? 'Division' : first === '<mtext>Valor</mtext>' ? 'Valor' : null),
  (side) => {
    const m = /^(.*)<mo>([+\u2212])<\/mo>(.*)<mspace width="0.17em"\/><mi>j<\/mi>$/.exec(side);
    const [re, im] = m ? [mmlNumber(m[1]), mmlNumber(m[3])] : [null, null];
    return re && im ? [re, m[2] === '\u2212' && !im.startsWith('-') ? `-${im}` : im] : null;
  },
  (side) => {
    const m = /^(.*)<mo>&#x2220;<\/mo><mrow>(.*)<mo>&#xB0;<\/mo><\/mrow>$/.exec(side);
    const [mag, ang] = m ? [mmlNumber(m[1]), mmlNumber(m[2])] : [null, null];
    return mag && ang ? [mag, ang] : null;
  });

// Returns the differences between the results `reported` and `shown`.
export const compare = (reported, shown) => {
  const failures = [];
  if (reported.length !== shown.length) failures.push(`${reported.length} results in the report, ${shown.length} on the screen`);
  for (let k = 0; k < Math.min(reported.length, shown.length); ++k) {
    const [r, s] = [reported[k], shown[k]];
    const alike = r[0] === s[0] && s.slice(1).every((x, i) => r[i + 1] !== undefined && same(r[i + 1], x));
    if (!alike) failures.push(`result ${k + 1}: the report has ${r.join(' ')}, the screen ${s.join(' ')}`);
  }
  return failures;
};

// The arrows of an SVG picture, by view: [{scale, ox, oy, arrows: [{label, x, y}]}].
export const svgViews = (svg) => [...svg.matchAll(/<g class="view" data-scale="([^"]+)" data-origin-x="([^"]+)" data-origin-y="([^"]+)">([\s\S]*?)<\/g>/g)]
  .map((v) => ({
    scale: Number(v[1]), ox: Number(v[2]), oy: Number(v[3]),
    arrows: [...v[4].matchAll(/<line class="phasor" data-label="([^"]+)" x1="[^"]+" y1="[^"]+" x2="([^"]+)" y2="([^"]+)"/g)]
      .map((a) => ({ label: a[1], x: Number(a[2]), y: Number(a[3]) }))
      .concat([...v[4].matchAll(/<circle class="phasor" data-label="([^"]+)" cx="([^"]+)" cy="([^"]+)"/g)]
        .map((a) => ({ label: a[1], x: Number(a[2]), y: Number(a[3]) }))),
  }));

// Half a unit in the last digit of the canonical number `c`.
const halfUnit = (c) => {
  const m = /^-?\d*(?:\.(\d*))?e(-?\d+)$/.exec(c);
  return m ? 0.5 * 10 ** (Number(m[2]) - (m[1] ?? '').length) : 0;
};

// Checks the arrows of `svg` against the unknowns `unknowns` (pairs of
// canonical numbers as shown, labelled x1 ...): each drawn, and each end the
// origin plus the value times the view's scale, to half a pixel and the
// rounding of the value shown.
export const checkArrows = (svg, shownUnknowns) => {
  const unknowns = shownUnknowns.map(([re, im]) => [valueOf(re), valueOf(im), halfUnit(re), halfUnit(im)]);
  const failures = [];
  const views = svgViews(svg);
  if (views.length === 0) return ['no view in the diagram'];
  unknowns.forEach(([re, im, dre, dim], k) => {
    const label = `x${k + 1}`;
    let drawn = 0;
    for (const v of views) {
      for (const a of v.arrows.filter((x) => x.label === label)) {
        ++drawn;
        const [x, y] = [v.ox + re * v.scale, v.oy - im * v.scale];
        if (Math.abs(a.x - x) > 0.01 + dre * v.scale || Math.abs(a.y - y) > 0.01 + dim * v.scale)
          failures.push(`${label} ends at ${a.x},${a.y}, not ${x.toFixed(2)},${y.toFixed(2)}`);
      }
    }
    if (drawn === 0) failures.push(`${label} is not drawn`);
  });
  return failures;
};

// The number of canonical form `c` as a JavaScript number.
export const valueOf = (c) => (c === 'inf' ? Infinity : c === '-inf' ? -Infinity : c === 'nan' ? NaN : Number(c));
