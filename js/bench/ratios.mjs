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
//
// Each time is the fastest of several runs over the same inputs.
// Usage: node js/bench/ratios.mjs BUILD_DIR [--json]   (BUILD_DIR: the CMake build tree)
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const build = resolve(process.argv[2] ?? 'build');
const asJson = process.argv.includes('--json');
const zun = await import(pathToFileURL(join(build, 'js', 'package', 'index.js')).href);
const { fromJdn, toJdn, bounds } = zun;

const COUNT = 1 << 18; // inputs of a run
const RUNS = 15;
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

let sink = 0; // keeps every result in use

function convertFrom(jdns) {
  for (let i = 0; i < jdns.length; ++i) {
    const d = fromJdn(jdns[i]);
    sink += d.year + d.month + d.day;
  }
}

function convertTo(dates) {
  for (let i = 0; i < dates.length; ++i) sink += toJdn(dates[i]);
}

function dateFields(times) {
  for (let i = 0; i < times.length; ++i) {
    const d = new Date(times[i]);
    sink += d.getUTCFullYear() + d.getUTCMonth() + d.getUTCDate();
  }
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

// Warm-up: every kind of input, so that V8 has seen them all before timing.
for (let r = 0; r < 5; ++r) {
  dateFields(times);
  convertFrom(days);
  convertTo(dayDates);
  for (const jdns of Object.values(kinds)) convertFrom(jdns);
  for (const dates of Object.values(dateInputs)) convertTo(dates);
}

const dateNs = time(dateFields, times);
const fromNs = time(convertFrom, days);
const toNs = time(convertTo, dayDates);
const fromKinds = Object.fromEntries(Object.entries(kinds).map(([k, v]) => [k, time(convertFrom, v)]));
const toKinds = Object.fromEntries(Object.entries(dateInputs).map(([k, v]) => [k, time(convertTo, v)]));
const slowest = (byKind) => Math.max(...Object.values(byKind)) / byKind['within +-2^30'];

const rows = [
  { name: 'JavaScript fromJdn / Date', value: fromNs / dateNs, goal: 0.5, better: 'lower' },
  { name: 'JavaScript toJdn / Date', value: toNs / dateNs, goal: 0.5, better: 'lower' },
  { name: 'JavaScript fromJdn slowest / typical input', value: slowest(fromKinds), goal: 2, better: 'lower' },
  { name: 'JavaScript toJdn slowest / typical input', value: slowest(toKinds), goal: 2, better: 'lower' },
];

if (asJson) {
  const ns = { date: dateNs, fromJdn: fromNs, toJdn: toNs, fromKinds, toKinds };
  console.log(JSON.stringify({ rows, node: process.versions.node, ns }));
} else {
  const ns = (v) => `${v.toFixed(1)} ns`;
  console.log(`Node ${process.versions.node}: Date ${ns(dateNs)}, fromJdn ${ns(fromNs)}, toJdn ${ns(toNs)} a call`);
  for (const [k, v] of Object.entries(fromKinds)) console.log(`  fromJdn, JDNs ${k}: ${ns(v)}`);
  for (const [k, v] of Object.entries(toKinds)) console.log(`  toJdn, JDNs ${k}: ${ns(v)}`);
  for (const row of rows) console.log(`${row.name}: ${row.value.toFixed(2)} (goal <= ${row.goal})`);
}
if (sink === 0.5) console.log(''); // never: the sum is an integer
