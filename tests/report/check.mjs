// Checks a report against the screen of the same run: every math span
// renders in KaTeX (throwOnError), the Markdown parses as CommonMark with
// one heading an operation, and the determinants and unknowns read back
// from the report are the numbers on the screen.
// Usage: node check.mjs REPORT SCREEN OPERATIONS
import { readFileSync } from 'node:fs';
import katex from 'katex';
import MarkdownIt from 'markdown-it';

const [report, screen, operations] = [readFileSync(process.argv[2], 'utf8'), readFileSync(process.argv[3], 'utf8'),
  Number(process.argv[4])];
const failures = [];
const fail = (what) => failures.push(what);

// Every math span: $$...$$ blocks, then $...$ within the other lines.
const blocks = [...report.matchAll(/^\$\$\n([\s\S]*?)\n\$\$$/gm)].map((m) => m[1]);
const inline = [...report.replace(/^\$\$\n[\s\S]*?\n\$\$$/gm, '').matchAll(/\$([^$\n]+)\$/g)].map((m) => m[1]);
for (const [tex, displayMode] of [...blocks.map((t) => [t, true]), ...inline.map((t) => [t, false])]) {
  try {
    katex.renderToString(tex, { throwOnError: true, displayMode, strict: 'error' });
  } catch (e) {
    fail(`KaTeX rejects ${JSON.stringify(tex)}: ${e.message}`);
  }
}
if (blocks.length === 0) fail('no math block');

// The Markdown: a title, and a heading of level 2 an operation.
const tokens = new MarkdownIt('commonmark').parse(report, {});
const headings = (level) => tokens.filter((t) => t.type === 'heading_open' && t.tag === `h${level}`).length;
if (headings(1) !== 1) fail(`${headings(1)} titles`);
if (headings(2) !== operations) fail(`${headings(2)} operations in the report, ${operations} expected`);

// A number of the report as the screen writes it.
const plain = (tex) => tex.replace(/\\,\\mathrm\{(.)\}/g, '$1').replace(/\\mu /g, 'µ')
  .replace(/\\mathrm\{e\}\{(.)\}/g, 'e$1').replace(/\\mathrm\{e\}/g, 'e').replace(/\\infty /g, 'inf')
  .replace(/\\mathrm\{nan\}/g, 'nan');
// The parts of "a + bj" or "a - bj".
const parts = (tex) => {
  const m = /^(.*) ([+-]) (.*)j$/.exec(tex.trim());
  return m ? [plain(m[1]), (m[2] === '-' ? '-' : '') + plain(m[3])] : null;
};
// A part as the screen has it: "-0.00" and "0.00" alike, as a minus of zero.
const same = (a, b) => a === b || (a.replace(/^-/, '') === b.replace(/^-/, '') && /^-?[0.]+$/.test(a));

// The values of the determinants and of the unknowns, in order.
const reported = [];
for (const tex of blocks) {
  const determinant = /^\\det A(?:_\{\d\})? = (?:a_\{11\}a_\{22\} - a_\{12\}a_\{21\} = )?([^=]*)$/.exec(tex);
  if (determinant && !determinant[1].includes('M_')) reported.push(['Determinante', parts(determinant[1])]);
  const unknown = /^x_\{\d\} = \\frac\{\\det A_\{\d\}\}\{\\det A\} = ([^=]*) = /.exec(tex);
  if (unknown) reported.push(['Variable', parts(unknown[1])]);
}
const shown = [];
for (const line of screen.split('\n')) {
  const m = /^(Determinante|Variable)[ \d]*=\s+(\S+)\s+(\S+) j/.exec(line);
  if (m) shown.push([m[1], [m[2], m[3]]]);
}
if (reported.length !== shown.length) fail(`${reported.length} values in the report, ${shown.length} on the screen`);
for (let k = 0; k < Math.min(reported.length, shown.length); ++k) {
  const [kind, [re, im]] = [reported[k][0], reported[k][1] ?? ['?', '?']];
  const [shownKind, [shownRe, shownIm]] = shown[k];
  if (kind !== shownKind || !same(re, shownRe) || !same(im, shownIm))
    fail(`value ${k + 1}: the report has ${kind} ${re} ${im}, the screen ${shownKind} ${shownRe} ${shownIm}`);
}

if (failures.length > 0) {
  console.error(failures.join('\n'));
  process.exit(1);
}
console.log(`report: ${operations} operations, ${blocks.length + inline.length} math spans, ${reported.length} values as shown`);
