// The words of a refusal: every row of the shared table of refused dates,
// texts and JDNs (ZUN_MESSAGES, tests/fixture/messages.tsv) met in each way
// that the package meets it, against what every host says of it; then the
// refusals that no row holds: a move of the arithmetic, a day beyond 32 bits.
// Run by CTest (js_messages, and js_messages_commonjs through the CommonJS
// entry) with ZUN_JS_PACKAGE set to the package folder (and ZUN_JS_ENTRY to
// index.cjs).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { differences, loadPackage, readTable, show } from './tables.js';

for (const name of ['ZUN_JS_PACKAGE', 'ZUN_MESSAGES']) {
  if (!process.env[name]) throw new Error(`${name} is not set; run this test through ctest`);
}
const {
  parse, toJdn, fromJdn, toGregorian, fromGregorian, monthLength, format, ZunError, status, bounds, addDays, addMonths,
  addYears, monthsBetween, yearsBetween, weekday, dayOfYear, startOf, endOf,
} = await loadPackage();

const GOOD = { cycle: 5, year: 540, month: 1, day: 1 };

// The proleptic Gregorian date of a JDN, by the classic integer steps from
// JDN -32044 (1 March -4800), days before it moved up by whole 400-year
// cycles of 146097 days first: the test's own count, to reach a row's day
// through fromGregorian.
function gregorianOf(jdn) {
  const cycles = jdn < bounds.FIRST_CE_JDN ? Math.ceil((bounds.FIRST_CE_JDN - jdn) / 146097) : 0;
  const a = jdn + 146097 * cycles + 32044;
  const b = Math.floor((4 * a + 3) / 146097);
  const c = a - Math.floor((146097 * b) / 4);
  const d = Math.floor((4 * c + 3) / 1461);
  const e = c - Math.floor((1461 * d) / 4);
  const m = Math.floor((5 * e + 2) / 153);
  return {
    year: 100 * b + d - 4800 + Math.floor(m / 10) - 400 * cycles,
    month: m + 3 - 12 * Math.floor(m / 10),
    day: e - Math.floor((153 * m + 2) / 5) + 1,
  };
}

// The ways into the package that meet a row's refusal, each named for the
// report: the text read (strictly and as the library reads it), the fields
// given to every function that judges a date, and the JDN (its date asked
// for, or its Gregorian day given).
function waysOf(row) {
  const ways = [];
  const text = show(row.text);
  // Reading a text judges its fields, not its cycle: a date beyond the
  // cycles is refused by what is asked of it.
  if (row.status === 'ERR_CYCLE_RANGE') {
    ways.push([`toJdn(parse(${text}))`, () => toJdn(parse(row.text))]);
  } else if (row.text !== undefined && row.status !== 'ERR_CE_RANGE') {
    ways.push([`parse(${text})`, () => parse(row.text)]);
    ways.push([`parse(${text}, { strict: false })`, () => parse(row.text, { strict: false })]);
  }
  const fields = row.cycle === undefined ? undefined
    : { cycle: row.cycle, year: row.year, month: row.month, day: row.day };
  const date = show(fields);
  if (row.status === 'ERR_CE_RANGE') {
    // A good date whose Gregorian date is asked for: read, given, or reached by its JDN.
    for (const [how, d] of [[`parse(${text})`, parse(row.text)], [date, fields],
      [`fromJdn(${row.jdn})`, fromJdn(row.jdn)]]) {
      ways.push([`toGregorian(${how})`, () => toGregorian(d)], [`format(${how}, '%i')`, () => format(d, '%i')]);
    }
  } else if (fields !== undefined) {
    ways.push(
      [`toJdn(${date})`, () => toJdn(fields)],
      [`toGregorian(${date})`, () => toGregorian(fields)],
      [`format(${date}, '%Y')`, () => format(fields, '%Y')],
      [`weekday(${date})`, () => weekday(fields)],
      [`dayOfYear(${date})`, () => dayOfYear(fields)],
      [`startOf(${date}, 'year')`, () => startOf(fields, 'year')],
      [`endOf(${date}, 'month')`, () => endOf(fields, 'month')],
      [`addDays(${date}, 0)`, () => addDays(fields, 0)],
      [`addMonths(${date}, 1)`, () => addMonths(fields, 1)],
      [`addYears(${date}, -1)`, () => addYears(fields, -1)],
      [`monthsBetween(${date}, GOOD)`, () => monthsBetween(fields, GOOD)],
      [`yearsBetween(GOOD, ${date})`, () => yearsBetween(GOOD, fields)],
    );
    // A month's length reads only the year and month.
    if (['ERR_YEAR_RANGE', 'ERR_MONTH_RANGE', 'ERR_NO_MONTH_13'].includes(row.status)) {
      ways.push([`monthLength(${date})`, () => monthLength(fields)]);
    }
  }
  if (row.jdn !== undefined) {
    // fromJdn names the date of every 32-bit JDN: beyond the cycles, toJdn
    // refuses it back.
    if (row.status === 'ERR_CYCLE_RANGE') ways.push([`toJdn(fromJdn(${row.jdn}))`, () => toJdn(fromJdn(row.jdn))]);
    // A day after 1 March -4800: its Gregorian date given. Before it, a day
    // of a cycle beyond is refused for having no Gregorian date.
    const gregorian = gregorianOf(row.jdn);
    if (row.status === 'ERR_CE_RANGE' || row.jdn >= bounds.FIRST_CE_JDN) {
      ways.push([`fromGregorian(${show(gregorian)})`, () => fromGregorian(gregorian)]);
    }
  }
  return ways;
}

// The status name and message of the ZunError that fn throws.
function refusalOf(fn) {
  try {
    fn();
  } catch (error) {
    if (!(error instanceof ZunError)) throw error;
    assert.equal(error.status, status[error.code], error.code);
    return { code: error.code, message: error.message };
  }
  return { code: 'ERR_NONE' };
}

test('every row of the table of refusals is said in the words of every host, each way the package meets it', () => {
  // The count's own check: JDN 2451934 is 24 January 2001.
  assert.deepEqual(gregorianOf(2451934), { year: 2001, month: 1, day: 24 });
  const diff = differences();
  const table = readTable(process.env.ZUN_MESSAGES);
  for (const row of table) {
    const ways = waysOf(row);
    diff.check(ways.length > 0, () => `line ${row.line}: no way into the package`);
    const want = { code: row.status, message: row.message };
    for (const [call, fn] of ways) {
      const got = refusalOf(fn);
      diff.check(show(got) === show(want), () => `line ${row.line}: ${call} = ${show(got)}, expected ${show(want)}`);
    }
  }
  diff.done();
  // Every status of zun.h's list that a call can meet has its rows.
  for (const code of Object.keys(status).filter((c) => c !== 'ERR_NONE' && c !== 'ERR_DAY_OF_CYCLE_RANGE')) {
    assert.ok(table.some((row) => row.status === code), `no row of ${code}`);
  }
});

test('a move of the arithmetic is said of the date it reached, one beyond the cycles or 32 bits by its status', () => {
  const cases = [
    // Rejected where it would be moved to fit: the month reached with the date's own day.
    [() => addMonths({ cycle: 5, year: 540, month: 12, day: 30 }, 1, { overflow: 'reject' }),
      'ERR_DAY_RANGE', 'day 30 is outside 1 to 29, the days of month 13 of year 540'],
    [() => addYears({ cycle: 5, year: 540, month: 13, day: 1 }, 1, { overflow: 'reject' }),
      'ERR_NO_MONTH_13', 'year 541 is short: it has no month 13'],
    [() => addYears({ cycle: 5, year: 3, month: 1, day: 31 }, -1, { overflow: 'reject' }),
      'ERR_DAY_RANGE', 'day 31 is outside 1 to 28, the days of month 1 of year 2'],
    // Beyond the cycles no record holds the date reached, nor beyond 32 bits
    // a JDN: the status's own words.
    [() => addDays({ cycle: 3300, year: 1689, month: 13, day: 29 }, 1),
      'ERR_CYCLE_RANGE', 'cycle out of range (-3300 to 3300)'],
    [() => addMonths({ cycle: -3300, year: 1, month: 1, day: 1 }, -1),
      'ERR_CYCLE_RANGE', 'cycle out of range (-3300 to 3300)'],
    [() => fromGregorian({ year: 2 ** 31 - 1, month: 12, day: 31 }), 'ERR_CYCLE_RANGE', 'cycle out of range (-3300 to 3300)'],
    [() => fromGregorian({ year: -(2 ** 31), month: 1, day: 1 }), 'ERR_CE_RANGE', 'no Gregorian date for this day'],
  ];
  for (const [fn, code, message] of cases) assert.deepEqual(refusalOf(fn), { code, message }, `${fn}`);
});
