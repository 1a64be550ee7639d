// Checks a report against the screen of the same run. Markdown: every math
// span renders in KaTeX (throwOnError), the Markdown parses as CommonMark
// with one heading an operation, and each diagram file it links is there.
// HTML: one page that needs nothing outside it (no script, no address, no
// file), one heading an operation. Both: every result read back from the
// report (its value, rectangular and polar) is the screen's, and each
// unknown's arrow in the diagrams ends at its value.
// Usage: node check.mjs REPORT SCREEN OPERATIONS
import { existsSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import katex from 'katex';
import MarkdownIt from 'markdown-it';
import { checkArrows, compare, htmlResults, markdownResults, screenResults } from './readback.mjs';

const [path, screen, operations] = [process.argv[2], readFileSync(process.argv[3], 'utf8'), Number(process.argv[4])];
const report = readFileSync(path, 'utf8');
const html = /\.html?$/i.test(path);
const failures = [];
const fail = (what) => failures.push(what);

let reported, svgs;
if (html) {
  if (!report.startsWith('<!DOCTYPE html>\n<html lang="es">')) fail('no HTML document');
  for (const outside of [/<script/i, /\ssrc=/i, /\shref=/i, /url\(/i, /<link/i, /@import/i])
    if (outside.test(report)) fail(`the page reaches outside itself: ${outside}`);
  const headings = (report.match(/<h2>/g) ?? []).length;
  if (headings !== operations) fail(`${headings} operations in the report, ${operations} expected`);
  // Every element opened in a write is closed in it: the tags balance.
  const open = (tag) => (report.match(new RegExp(`<${tag}[ >]`, 'g')) ?? []).length;
  const closed = (tag) => (report.match(new RegExp(`</${tag}>`, 'g')) ?? []).length;
  for (const tag of ['math', 'table', 'svg', 'p', 'h2', 'h3', 'blockquote', 'mtable', 'mfrac'])
    if (open(tag) !== closed(tag)) fail(`${open(tag)} <${tag}> and ${closed(tag)} </${tag}>`);
  const blocks = [...report.matchAll(/<math display="block">(.*?)<\/math>/g)].map((m) => m[1]);
  if (blocks.length === 0) fail('no formula');
  reported = htmlResults(blocks);
  svgs = [...report.matchAll(/<svg[\s\S]*?<\/svg>/g)].map((m) => m[0]);
} else {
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
  const tokens = new MarkdownIt('commonmark').parse(report, {});
  const headings = (level) => tokens.filter((t) => t.type === 'heading_open' && t.tag === `h${level}`).length;
  if (headings(1) !== 1) fail(`${headings(1)} titles`);
  if (headings(2) !== operations) fail(`${headings(2)} operations in the report, ${operations} expected`);
  reported = markdownResults(blocks);
  svgs = [];
  for (const [, name] of report.matchAll(/!\[Diagrama fasorial\]\(([^)]+)\)/g)) {
    const file = join(dirname(path), name);
    if (existsSync(file)) svgs.push(readFileSync(file, 'utf8'));
    else fail(`the diagram ${name} is missing`);
  }
}

const shown = screenResults(screen);
failures.push(...compare(reported, shown));

// The unknowns of each system, in order, against the diagrams that have them.
const systems = [];
shown.forEach((r, k) => {
  if (r[0] !== 'Variable') return;
  if (k === 0 || shown[k - 1][0] !== 'Variable') systems.push({ unknowns: [] });
  systems[systems.length - 1].unknowns.push([r[1], r[2]]);
});
const withUnknowns = svgs.filter((s) => s.includes('data-label="x1"'));
if (withUnknowns.length !== systems.length) fail(`${withUnknowns.length} diagrams of unknowns, ${systems.length} systems solved`);
withUnknowns.forEach((svg, k) => systems[k] && failures.push(...checkArrows(svg, systems[k].unknowns)));

if (failures.length > 0) {
  console.error(failures.join('\n'));
  process.exit(1);
}
console.log(`report: ${operations} operations, ${reported.length} results as shown, ${svgs.length} diagrams`);
