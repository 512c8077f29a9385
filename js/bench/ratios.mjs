// How fast the package converts, against JavaScript's own Date, as ratios
// (lower is faster); a measurement, not a test:
//
//   fromJdn / Date     fromJdn(jdn) and its three fields, against new Date(t)
//                      and its getUTCFullYear, getUTCMonth, getUTCDate, on the
//                      same random days
//   toJdn / Date       toJdn(date) on those days' zun dates, against the same
//   slowest / typical  each function on each kind of input after warm-up: the
//                      slowest kind against random days within +-2^30, where
//                      V8 holds a JDN as a small integer (beyond, as a heap
//                      number: JDNs near -2^31 and 2^31 - 1, and dates of the
//                      far cycles, whose JDNs are such)
//   parse / Date.parse the date texts of those days ("5-926-8-22") read by
//                      parse, against Date.parse of their ISO dates
//                      ("2388-07-27")
//   format / Intl      format(date, '%A %-d %B %Y') on those days, against an
//                      Intl.DateTimeFormat made once with the same fields
//                      (weekday long, day numeric, month long, year numeric;
//                      en-US, UTC) and its format(date)
//
// The first four times are the fastest of several runs over the same inputs.
// The text rows are taken in repetitions, each a run of the package and one
// of the built-in, in turn: a row's value is the median of the repetitions'
// ratios, their fastest noted beside it (--json: ns).
// Usage: node js/bench/ratios.mjs BUILD_DIR [--json]   (BUILD_DIR: the CMake build tree)
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const build = resolve(process.argv[2] ?? 'build');
const asJson = process.argv.includes('--json');
const zun = await import(pathToFileURL(join(build, 'js', 'package', 'index.js')).href);
const { fromJdn, toJdn, parse, format, bounds } = zun;

const COUNT = 1 << 18; // inputs of a run
const RUNS = 15;
const TEXT_COUNT = 1 << 16; // inputs of a run of the text rows
const REPETITIONS = 9;
const DAY_MS = 86400000;
const UNIX_EPOCH_JDN = 2440588; // JDN of 1970-01-01, time value 0

// A fixed sequence of pseudo-random numbers in [0, 1), the same every run.
let seed = 2001;
function random() {
  seed = (Math.imul(seed, 1664525) + 1013904223) >>> 0;
  return seed / 4294967296;
}
const between = (low, high) => low + Math.floor(random() * (high - low + 1));

// Inputs in plain arrays, as a program holds its numbers: values beyond
// +-2^30 are heap numbers there.
function jdnsBetween(low, high) {
  return Array.from({ length: COUNT }, () => between(low, high));
}

// Keeps every result in use. Kept to 32 bits: a sum that grew past them would
// be a heap number, allocated anew by every addition of a timed loop.
let sink = 0;

function convertFrom(jdns) {
  for (let i = 0; i < jdns.length; ++i) {
    const d = fromJdn(jdns[i]);
    sink = (sink + d.year + d.month + d.day) | 0;
  }
}

function convertTo(dates) {
  for (let i = 0; i < dates.length; ++i) sink = (sink + toJdn(dates[i])) | 0;
}

function dateFields(times) {
  for (let i = 0; i < times.length; ++i) {
    const d = new Date(times[i]);
    sink = (sink + d.getUTCFullYear() + d.getUTCMonth() + d.getUTCDate()) | 0;
  }
}

// The text rows: a date text read, a date written, by the package and by the
// built-in; each result's length or day goes to the sum.
const PATTERN = '%A %-d %B %Y';
const intl = new Intl.DateTimeFormat('en-US', {
  weekday: 'long', day: 'numeric', month: 'long', year: 'numeric', timeZone: 'UTC',
});

function parseTexts(texts) {
  for (let i = 0; i < texts.length; ++i) sink = (sink + parse(texts[i]).day) | 0;
}

function dateParse(texts) {
  for (let i = 0; i < texts.length; ++i) sink = (sink + Date.parse(texts[i])) | 0;
}

function formatDates(dates) {
  for (let i = 0; i < dates.length; ++i) sink = (sink + format(dates[i], PATTERN).length) | 0;
}

function intlFormat(dates) {
  for (let i = 0; i < dates.length; ++i) sink = (sink + intl.format(dates[i]).length) | 0;
}

// Nanoseconds a call of one run.
function once(run, inputs) {
  const start = process.hrtime.bigint();
  run(inputs);
  return Number(process.hrtime.bigint() - start) / inputs.length;
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// The package's run against the built-in's on the same days, REPETITIONS
// times, in turn (the one first, then the other first), so that the
// machine's noise falls on both alike: the median of the repetitions'
// ratios, the ratio of the fastest runs, and the nanoseconds of each side.
function compare(ours, ourInputs, theirs, theirInputs) {
  const ratios = [];
  const oursNs = [];
  const theirsNs = [];
  for (let r = 0; r < REPETITIONS; ++r) {
    let a;
    let b;
    if (r % 2 === 0) {
      a = once(ours, ourInputs);
      b = once(theirs, theirInputs);
    } else {
      b = once(theirs, theirInputs);
      a = once(ours, ourInputs);
    }
    oursNs.push(a);
    theirsNs.push(b);
    ratios.push(a / b);
  }
  return {
    median: median(ratios), min: Math.min(...oursNs) / Math.min(...theirsNs),
    ns: { median: median(oursNs), min: Math.min(...oursNs) },
    builtinNs: { median: median(theirsNs), min: Math.min(...theirsNs) },
  };
}

// Nanoseconds a call: the fastest of the runs.
function time(run, inputs) {
  let best = Infinity;
  for (let r = 0; r < RUNS; ++r) {
    const start = process.hrtime.bigint();
    run(inputs);
    best = Math.min(best, Number(process.hrtime.bigint() - start) / inputs.length);
  }
  return best;
}

// Days that Date holds (years 1 to 9999 here, +-8.64e15 ms in all), as JDNs.
const days = jdnsBetween(1721426, 5373484);
const times = days.map((jdn) => (jdn - UNIX_EPOCH_JDN) * DAY_MS);
const kinds = {
  'within +-2^30': jdnsBetween(-(2 ** 30) + 1, 2 ** 30 - 1),
  'near 2^31 - 1': jdnsBetween(2 ** 31 - 1 - 1000000, 2 ** 31 - 1),
  'near -2^31': jdnsBetween(-(2 ** 31), -(2 ** 31) + 1000000),
};
// toJdn takes the cycles -MAX_CYCLE to MAX_CYCLE; their JDNs beyond +-2^30
// are the far cycles.
const dateKinds = {
  'within +-2^30': jdnsBetween(-(2 ** 30) + 1, 2 ** 30 - 1),
  'beyond 2^30': jdnsBetween(2 ** 30, bounds.MAX_JDN),
  'beyond -2^30': jdnsBetween(bounds.MIN_JDN, -(2 ** 30)),
};
const dayDates = days.map(fromJdn);
const dateInputs = Object.fromEntries(Object.entries(dateKinds).map(([k, v]) => [k, v.map(fromJdn)]));
// The text rows' days: the first TEXT_COUNT of them, as the package and the
// built-in hold them.
const textDates = dayDates.slice(0, TEXT_COUNT);
const dateTexts = textDates.map((d) => `${d.cycle}-${d.year}-${d.month}-${d.day}`);
const isoTexts = times.slice(0, TEXT_COUNT).map((t) => new Date(t).toISOString().slice(0, 10));
const jsDates = times.slice(0, TEXT_COUNT).map((t) => new Date(t));

// Warm-up: every kind of input, so that V8 has seen them all before timing.
for (let r = 0; r < 5; ++r) {
  dateFields(times);
  convertFrom(days);
  convertTo(dayDates);
  for (const jdns of Object.values(kinds)) convertFrom(jdns);
  for (const dates of Object.values(dateInputs)) convertTo(dates);
  parseTexts(dateTexts);
  dateParse(isoTexts);
  formatDates(textDates);
  intlFormat(jsDates);
}

const dateNs = time(dateFields, times);
const fromNs = time(convertFrom, days);
const toNs = time(convertTo, dayDates);
const fromKinds = Object.fromEntries(Object.entries(kinds).map(([k, v]) => [k, time(convertFrom, v)]));
const toKinds = Object.fromEntries(Object.entries(dateInputs).map(([k, v]) => [k, time(convertTo, v)]));
const slowest = (byKind) => Math.max(...Object.values(byKind)) / byKind['within +-2^30'];
const parsing = compare(parseTexts, dateTexts, dateParse, isoTexts);
const formatting = compare(formatDates, textDates, intlFormat, jsDates);

const rows = [
  { name: 'JavaScript fromJdn / Date', value: fromNs / dateNs, goal: 0.5, better: 'lower' },
  { name: 'JavaScript toJdn / Date', value: toNs / dateNs, goal: 0.5, better: 'lower' },
  { name: 'JavaScript fromJdn slowest / typical input', value: slowest(fromKinds), goal: 2, better: 'lower' },
  { name: 'JavaScript toJdn slowest / typical input', value: slowest(toKinds), goal: 2, better: 'lower' },
  // Judged on the median; min, the ratio of the fastest runs, beside it.
  {
    name: 'JavaScript parse / Date.parse of an ISO date', value: parsing.median, min: parsing.min,
    goal: 0.5, better: 'lower',
  },
  {
    name: "JavaScript format '%A %-d %B %Y' / Intl.DateTimeFormat, the same fields", value: formatting.median,
    min: formatting.min, goal: 0.25, better: 'lower',
  },
];

if (asJson) {
  const ns = { date: dateNs, fromJdn: fromNs, toJdn: toNs, fromKinds, toKinds, parse: parsing, format: formatting };
  console.log(JSON.stringify({ rows, node: process.versions.node, ns }));
} else {
  const ns = (v) => `${v.toFixed(1)} ns`;
  const side = (v) => `${ns(v.median)} (fastest ${ns(v.min)})`;
  console.log(`Node ${process.versions.node}: Date ${ns(dateNs)}, fromJdn ${ns(fromNs)}, toJdn ${ns(toNs)} a call`);
  for (const [k, v] of Object.entries(fromKinds)) console.log(`  fromJdn, JDNs ${k}: ${ns(v)}`);
  for (const [k, v] of Object.entries(toKinds)) console.log(`  toJdn, JDNs ${k}: ${ns(v)}`);
  for (const [what, v, builtin] of [['parse', parsing, 'Date.parse'], ['format', formatting, 'Intl']]) {
    console.log(`  ${what} ${side(v.ns)}, ${builtin} ${side(v.builtinNs)}; ratio of the fastest ${v.min.toFixed(2)}`);
  }
  for (const row of rows) console.log(`${row.name}: ${row.value.toFixed(2)} (goal <= ${row.goal})`);
}
if (sink === 0.5) console.log(''); // never: the sum is an integer
