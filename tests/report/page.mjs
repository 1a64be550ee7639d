// Checks a report printed to PDF, as poppler's pdftotext reads it back: no
// word lies outside the page's printable area (the page less its margins),
// and the text holds the significand of every number of the screen and
// each of the characters TYPED (as ∠Ω) that were typed.
// Usage: node page.mjs BBOX.html TEXT SCREEN MARGIN_POINTS [TYPED]
import { readFileSync } from 'node:fs';
import { screenResults } from './readback.mjs';

const [bbox, text, screen, margin] = [readFileSync(process.argv[2], 'utf8'),
  readFileSync(process.argv[3], 'utf8').replace(/\u2212/g, '-'), readFileSync(process.argv[4], 'utf8'),
  Number(process.argv[5])];
const failures = [];

// Each word's box within its page's width less the margins, to a point.
let words = 0;
for (const page of bbox.matchAll(/<page width="([\d.]+)" height="([\d.]+)">([\s\S]*?)<\/page>/g)) {
  const [width, height] = [Number(page[1]), Number(page[2])];
  for (const w of page[3].matchAll(/<word xMin="([\d.-]+)" yMin="([\d.-]+)" xMax="([\d.-]+)" yMax="([\d.-]+)">([^<]*)<\/word>/g)) {
    ++words;
    const [x0, y0, x1, y1] = w.slice(1, 5).map(Number);
    if (x0 < margin - 1 || x1 > width - margin + 1 || y0 < 0 || y1 > height)
      failures.push(`"${w[5]}" lies at x ${x0}..${x1} of a page ${width} wide, margins ${margin}`);
  }
}
if (words === 0) failures.push('no text in the PDF');

// The significands of the screen's results, in the text.
const flat = text.replace(/\s+/g, '');
for (const result of screenResults(screen))
  for (const number of result.slice(1)) {
    const significand = number.replace(/e-?\d+$/, '').replace(/^-(?=[0.]+$)/, '');
    if (!/^-?inf|nan/.test(number) && !flat.includes(significand)) failures.push(`${number} is not in the PDF's text`);
  }
for (const typed of [...(process.argv[6] ?? '')])
  if (!text.includes(typed)) failures.push(`the typed ${typed} is not in the PDF's text`);

if (failures.length > 0) {
  console.error(failures.slice(0, 20).join('\n'));
  process.exit(1);
}
console.log(`page: ${words} words within the page`);
