// The package against the native library on random records, JDNs, Gregorian
// dates, date texts (read strictly, leniently and by a pattern), patterns and
// the counts of calendar arithmetic: each
// input goes to the package and, as a
// line, to zun_js_reference (reference.c, linked with libzun), and the answers
// must agree line by line. Runs for ZUN_JS_DIFFERENTIAL_SECONDS (3 by default)
// from the seed ZUN_JS_DIFFERENTIAL_SEED (random by default, printed on a
// failure, so that a failure repeats). Run by CTest (js_differential).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { join } from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

for (const name of ['ZUN_JS_PACKAGE', 'ZUN_JS_REFERENCE']) {
  if (!process.env[name]) throw new Error(`${name} is not set; run this test through ctest`);
}
const zun = await import(pathToFileURL(join(process.env.ZUN_JS_PACKAGE, 'index.js')).href);
const { bounds, ZunError } = zun;

const seconds = Number(process.env.ZUN_JS_DIFFERENTIAL_SECONDS ?? 3);
const seed = Number(process.env.ZUN_JS_DIFFERENTIAL_SEED ?? Math.floor(Math.random() * 2 ** 32));

// mulberry32: a small generator of 32-bit numbers, enough to spread the inputs.
let state = seed >>> 0;
function next() {
  state = (state + 0x6d2b79f5) >>> 0;
  let t = state;
  t = Math.imul(t ^ (t >>> 15), t | 1);
  t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
  return ((t ^ (t >>> 14)) >>> 0) / 2 ** 32;
}
const below = (n) => Math.floor(next() * n);
const pick = (list) => list[below(list.length)];
const between = (low, high) => low + below(high - low + 1);
const int32 = () => (below(2 ** 32) | 0);
// Mostly near the values that matter, sometimes anywhere in 32 bits.
const near = (values, spread) => (below(8) === 0 ? int32() : pick(values) + between(-spread, spread));

const C = bounds;
const cycle = () => near([0, 5, -1, C.MAX_CYCLE, -C.MAX_CYCLE, between(-C.MAX_CYCLE, C.MAX_CYCLE)], 2);
const year = () => near([1, C.CYCLE_YEARS, between(1, C.CYCLE_YEARS)], 2);
const month = () => near([1, 12, C.MAX_MONTH, between(1, C.MAX_MONTH)], 1);
const day = () => near([1, 28, 30, between(1, 31)], 2);
const jdn = () => near([C.MIN_JDN, C.MAX_JDN, C.EPOCH_JDN, C.FIRST_CE_JDN, 0, between(C.MIN_JDN, C.MAX_JDN)], 3);
const gregorianYear = () => near([-4800, 0, 2000, 5568401, between(-4800, 5568401)], 2);
const date = () => ({ cycle: cycle(), year: year(), month: month(), day: day() });
// Counts of days, months and years: small ones, a year or a cycle of months,
// and counts that reach beyond the cycles.
const count = () => near([0, 1, -1, 12, 13, -13, 1689, 20890, -20890, C.CYCLE_DAYS, between(-1e6, 1e6),
  between(-1e9, 1e9)], 2);

const TEXT_PIECES = ['-', '-', '-', '+', ' ', '\t', '\n', '0', '00000000000', '4294967836', '2147483648',
  'x', '\u00e9', '\u2014', '\u{1f600}', '\ud800', '5', '540', '1', '13', '29', '3300', '-3301'];
function dateText() {
  const parts = [];
  if (below(3) === 0) {
    const d = date();
    parts.push(below(2) ? `${d.cycle}-${d.year}-${d.month}-${d.day}` : `${d.year}-${d.month}-${d.day}`);
  }
  const pieces = below(4) === 0 ? below(40) : below(8);
  for (let i = 0; i < pieces; ++i) parts.splice(below(parts.length + 1), 0, String(pick(TEXT_PIECES)));
  if (below(200) === 0) parts.unshift(' '.repeat(between(0, zun.MAX_TEXT_LENGTH - 20)));
  const text = parts.join('').slice(0, zun.MAX_TEXT_LENGTH);
  // A string cut inside a pair keeps a lone surrogate, which UTF-8 writes as U+FFFD.
  return text;
}
const PATTERN_PIECES = ['%Y', '%m', '%d', '%-m', '%-d', '%B', '%A', '%u', '%j', '%K', '%J', '%Q', '%L', '%i',
  '%%', '%', '%q', '%-', 'x', ' ', '\u00e9', '\u{1f600}', '\ud800'];
function pattern() {
  const pieces = below(20) === 0 ? between(80, 200) : below(10);
  let text = '';
  for (let i = 0; i < pieces; ++i) text += pick(PATTERN_PIECES);
  return text;
}
// Patterns that name a whole date, so that some texts read.
const WHOLE_PATTERNS = ['%Y-%m-%d', '%-d %B %Y', '%A %e %b %Y', '%J', '%Q %K', '%i', '%Y%j', '%K-%Y-%-m-%-d',
  '%a %d.%m.%Y (%u) %L'];
// A text for a pattern: often what format writes by it, sometimes with a
// piece put in; else any date text.
function patternText(d, p) {
  let text;
  try {
    text = zun.format(d, p);
  } catch (error) {
    if (!(error instanceof ZunError)) throw error;
    return dateText();
  }
  if (below(3) === 0) {
    const at = below(text.length + 1);
    text = text.slice(0, at) + pick([...TEXT_PIECES, ...PATTERN_PIECES]) + text.slice(at);
  }
  return text.slice(0, zun.MAX_TEXT_LENGTH);
}

const encoder = new TextEncoder();
const hex = (text) => Buffer.from(encoder.encode(text)).toString('hex');

const ADDS = [zun.addDays, zun.addMonths, zun.addYears];
const BETWEENS = [zun.monthsBetween, zun.yearsBetween];

// A date moved by an addition, and 1 when it kept its month and day, 2 when
// it was moved to fit: the same addition with reject refuses it.
function added(add, d, n) {
  const moved = add(d, n);
  try {
    add(d, n, { overflow: 'reject' });
    return `${shown(moved)} 1`;
  } catch (error) {
    if (!(error instanceof ZunError)) throw error;
    return `${shown(moved)} 2`;
  }
}

// [request line for the native side, the package's answer as a function]
function request() {
  const d = date();
  const fields = `${d.cycle} ${d.year} ${d.month} ${d.day}`;
  switch (below(14)) {
    case 12: {
      const text = dateText();
      return [`U ${hex(text)}`, () => shown(zun.parse(text, { strict: false }))];
    }
    case 13: {
      const p = below(2) ? pick(WHOLE_PATTERNS) : pattern();
      const text = below(4) ? patternText(d, p) : dateText();
      return [`M ${hex(text)} ${hex(p)}`, () => shown(zun.parse(text, p))];
    }
    case 8: {
      const kind = below(3);
      const n = count();
      return [`A ${kind} ${fields} ${n}`, () => added(ADDS[kind], d, n)];
    }
    case 9: {
      const kind = below(2);
      // Another date, or one near the first.
      const e = below(2) ? date() : { ...d, year: d.year + between(-3, 3), day: day() };
      return [`B ${kind} ${fields} ${e.cycle} ${e.year} ${e.month} ${e.day}`, () => `N ${BETWEENS[kind](d, e)}`];
    }
    case 10:
      return [`W ${fields}`, () => `N ${zun.weekday(d)}`];
    case 11:
      return [`Q ${fields}`, () => `N ${zun.dayOfYear(d)}`];
    case 0:
      return [`J ${fields}`, () => `N ${zun.toJdn(d)}`];
    case 1: {
      const j = jdn();
      return [`F ${j}`, () => shown(zun.fromJdn(j))];
    }
    case 2:
      return [`G ${fields}`, () => shown(zun.toGregorian(d))];
    case 3: {
      const g = { year: gregorianYear(), month: near([1, 2, 12], 1), day: near([1, 28, 29, 31], 1) };
      return [`R ${g.year} ${g.month} ${g.day}`, () => shown(zun.fromGregorian(g))];
    }
    case 4:
      return [`L ${fields}`, () => `N ${zun.monthLength(d)}`];
    case 5: {
      const y = year();
      return [`Y ${y}`, () => `N ${zun.isLongYear(y) ? 1 : 0}`];
    }
    case 6: {
      const text = dateText();
      return [`T ${hex(text)}`, () => shown(zun.parse(text))];
    }
    default: {
      const p = pattern();
      return [`P ${fields} ${hex(p)}`, () => `S ${hex(zun.format(d, p))}`];
    }
  }
}

const shown = (value) => `D ${'cycle' in value ? `${value.cycle} ` : ''}${value.year} ${value.month} ${value.day}`;

function answer(fn) {
  try {
    return fn();
  } catch (error) {
    if (error instanceof ZunError) return `E ${error.status}`;
    if (error instanceof RangeError) return 'R';
    throw error;
  }
}

test(`the package answers as the native library on random inputs (seed ${seed})`, () => {
  const end = Date.now() + seconds * 1000;
  let compared = 0;
  do {
    const batch = Array.from({ length: 20000 }, request);
    const native = spawnSync(process.env.ZUN_JS_REFERENCE, {
      input: batch.map(([line]) => `${line}\n`).join(''),
      maxBuffer: 1 << 28,
      encoding: 'utf8',
    });
    assert.equal(native.status, 0, `zun_js_reference: ${native.stderr}`);
    const lines = native.stdout.split('\n');
    assert.equal(lines.length, batch.length + 1, 'one answer a request');
    batch.forEach(([line, fn], i) => {
      const got = answer(fn);
      if (got !== lines[i]) {
        assert.fail(`seed ${seed}: ${line.slice(0, 300)}\n  package: ${got}\n  native:  ${lines[i]}`);
      }
    });
    compared += batch.length;
  } while (Date.now() < end);
  console.log(`# ${compared} inputs compared, seed ${seed}`);
});
