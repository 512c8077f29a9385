// The package against the shared fixture of expected values (ZUN_FIXTURE), the
// shared table of dates written by a pattern (ZUN_FORMATS) and the shared table
// of calendar arithmetic (ZUN_ARITHMETIC), the bounds and failures that the
// build took from the headers against what the module does, every day of
// cycle 5 there and back and walked through by months and years; then the
// stated values, every status and the argument errors, and texts crossing into
// the module's memory. (Reading texts and Dates: reading.test.js.)
// Run by CTest (js_package, and js_package_commonjs through the CommonJS
// entry) with ZUN_JS_PACKAGE set to the package folder (and ZUN_JS_ENTRY to
// index.cjs).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { inspect } from 'node:util';
import { assertDate, dateOf, differences, expectOutcome, loadPackage, outcomeOf, readTable, show } from './tables.js';

for (const name of ['ZUN_JS_PACKAGE', 'ZUN_FIXTURE', 'ZUN_FORMATS', 'ZUN_ARITHMETIC']) {
  if (!process.env[name]) throw new Error(`${name} is not set; run this test through ctest`);
}
// The module's memory, taken as the package instantiates it (the ES module by
// WebAssembly.instantiate, the CommonJS entry by new WebAssembly.Instance), to
// see that no call grows it.
let memory;
const { instantiate, Instance } = WebAssembly;
WebAssembly.instantiate = async (...args) => {
  const result = await instantiate(...args);
  memory = result.instance.exports.memory;
  return result;
};
WebAssembly.Instance = function taken(...args) {
  const instance = new Instance(...args);
  memory = instance.exports.memory;
  return instance;
};
const zun = await loadPackage();
Object.assign(WebAssembly, { instantiate, Instance });
const {
  parse, toJdn, fromJdn, toGregorian, fromGregorian, parseGregorian, monthLength, isLongYear, format, ZunError, status,
  formatErrors, bounds, MAX_TEXT_LENGTH, quoteText, addDays, addMonths, addYears, monthsBetween, yearsBetween, weekday,
  dayOfYear, startOf, endOf,
} = zun;

const fixture = readTable(process.env.ZUN_FIXTURE);
const rows = (kind) => fixture.filter((row) => row.kind === kind);
const outcome = outcomeOf(ZunError);
// Texts read as the library reads them, past bytes that a strict reading refuses.
const lenient = Object.freeze({ strict: false });

test('the days of the fixture convert as it says, each way', () => {
  const diff = differences();
  for (const row of rows('day')) {
    const date = dateOf(row);
    const at = `line ${row.line}:`;
    expectOutcome(diff, `${at} fromJdn(${row.jdn})`, outcome(() => fromJdn(row.jdn)), 'ERR_NONE', date);
    expectOutcome(diff, `${at} toJdn(${show(date)})`, outcome(() => toJdn(date)), row.status, row.jdn);
    // No Gregorian date before 1 March -4800: toGregorian refuses the day.
    const ceCode = row.status === 'ERR_NONE' && row.gregorian === null ? 'ERR_CE_RANGE' : row.status;
    expectOutcome(diff, `${at} toGregorian(${show(date)})`, outcome(() => toGregorian(date)), ceCode, row.gregorian);
    if (row.gregorian !== null) {
      // fromGregorian counts days by its own rule: it must land on the same day.
      expectOutcome(diff, `${at} fromGregorian(${show(row.gregorian)})`, outcome(() => fromGregorian(row.gregorian)),
        row.status, date);
      expectOutcome(diff, `${at} parseGregorian(${show(row.gregorianText)})`,
        outcome(() => parseGregorian(row.gregorianText)), row.status, date);
    }
    expectOutcome(diff, `${at} monthLength(${show(date)})`, outcome(() => monthLength(date)), 'ERR_NONE',
      row.month_length);
    diff.check(isLongYear(row.year) === (row.long_year === 1), () => `${at} isLongYear(${row.year})`);
    const text = `${row.cycle}-${row.year}-${row.month}-${row.day}`;
    expectOutcome(diff, `${at} parse(${show(text)})`, outcome(() => parse(text)), 'ERR_NONE', date);
  }
  diff.done();
});

test('the refused dates of the fixture are refused with its codes', () => {
  const diff = differences();
  for (const row of rows('date')) {
    const date = dateOf(row);
    const at = `line ${row.line}:`;
    expectOutcome(diff, `${at} toJdn(${show(date)})`, outcome(() => toJdn(date)), row.status);
    expectOutcome(diff, `${at} toGregorian(${show(date)})`, outcome(() => toGregorian(date)), row.status);
    const length = row.month_length;
    expectOutcome(diff, `${at} monthLength(${show(date)})`, outcome(() => monthLength(date)),
      typeof length === 'number' ? 'ERR_NONE' : length, length);
    diff.check(isLongYear(row.year) === (row.long_year === 1), () => `${at} isLongYear(${row.year})`);
  }
  diff.done();
});

test('the dates of the table of patterns are written as it says, or refused with its codes', () => {
  const diff = differences();
  for (const row of readTable(process.env.ZUN_FORMATS)) {
    const date = dateOf(row);
    expectOutcome(diff, `line ${row.line}: format(${show(date)}, ${show(row.pattern)})`,
      outcome(() => format(date, row.pattern)), row.status, row.text);
  }
  diff.done();
});

test('the failures of format are those that the module names, and the longest text is written whole', () => {
  const d = { cycle: 5, year: 540, month: 1, day: 1 };
  // The message says what is wrong and where, as every host says it.
  const failures = [
    ['ERR_PATTERN_DIRECTIVE', '%Y-%m-%d %H', 'unknown directive %H at byte 9'],
    ['ERR_PATTERN_DIRECTIVE', '%-q', 'unknown directive %-q at byte 0'],
    ['ERR_PATTERN_LONE_PERCENT', '%Y %', "the pattern ends with a lone '%' at byte 3"],
    // 257 bytes: one more than the longest pattern; 256 are taken.
    ['ERR_PATTERN_LENGTH', `x${'%%'.repeat(128)}`, 'pattern longer than 256 bytes'],
    ['ERR_PATTERN_LENGTH', `x${'%%'.repeat(1000)}`, 'pattern longer than 256 bytes'],
  ];
  for (const [code, pattern, message] of failures) {
    // Judged before the date, which is not valid here.
    assert.throws(() => format({ ...d, day: 31 }, pattern), (error) => error instanceof ZunError && error.code === code &&
      error.status === formatErrors[code] && error.message === message, code);
  }
  // A good pattern and a refused date: the date's status, said of it as every host says it.
  assert.throws(() => format({ ...d, day: 31 }, '%Y'), {
    code: 'ERR_DAY_RANGE', message: 'day 31 is outside 1 to 30, the days of month 1 of year 540',
  });
  // The module names the pattern's failures among those of the formatter and
  // of the pattern reader, which share one list.
  for (const [code] of failures) assert.ok(code in formatErrors, code);
  assert.equal(format(d, '%%'.repeat(128)), '%'.repeat(128));
  // 128 times %i of the last day of cycle 3300 is the longest text: it is
  // written whole.
  const longest = format({ cycle: 3300, year: 1689, month: 13, day: 29 }, '%i'.repeat(128));
  assert.equal(longest, '+5568401-10-29'.repeat(128));
});

test('a pattern goes to the formatter as UTF-8: its length is counted in bytes', () => {
  const d = { cycle: 5, year: 540, month: 1, day: 1 };
  assert.equal(format(d, '\u{1f4c5} %-d %B \u00e9'), '\u{1f4c5} 1 Astarte \u00e9');
  // A lone surrogate has no UTF-8 form: it is written as U+FFFD.
  assert.equal(format(d, '\ud800%Y'), '\ufffd540');
  // 85 characters of three bytes and '%%' are 257 bytes, one too many, though
  // only 87 UTF-16 units; with 84 of them, 254 bytes.
  assert.throws(() => format(d, `${'\u2014'.repeat(85)}%%`), { code: 'ERR_PATTERN_LENGTH', status: 103 });
  assert.equal(format(d, `${'\u2014'.repeat(84)}%%`), `${'\u2014'.repeat(84)}%`);
});

test('each bound that the build took from zun.h is where the module draws its line', () => {
  const B = bounds;
  const first = (cycle) => ({ cycle, year: 1, month: 1, day: 1 });
  const code = (fn) => outcome(fn).code;
  // A date text of n '-' between 1s.
  const ones = (n) => Array(n + 1).fill('1').join('-');
  // [bound, what holds at it and beyond it]
  const cases = [
    ['CYCLE_YEARS', () => monthLength({ year: B.CYCLE_YEARS, month: 1 }) > 0 &&
      code(() => monthLength({ year: B.CYCLE_YEARS + 1, month: 1 })) === 'ERR_YEAR_RANGE'],
    ['MAX_MONTH', () => monthLength({ year: 540, month: B.MAX_MONTH }) > 0 &&
      code(() => monthLength({ year: 540, month: B.MAX_MONTH + 1 })) === 'ERR_MONTH_RANGE'],
    ['CYCLE_DAYS', () => toJdn(first(1)) - toJdn(first(0)) === B.CYCLE_DAYS],
    ['MAX_CYCLE', () => [B.MAX_CYCLE, -B.MAX_CYCLE].every((c) => code(() => toJdn(first(c))) === 'ERR_NONE') &&
      [B.MAX_CYCLE + 1, -B.MAX_CYCLE - 1].every((c) => code(() => toJdn(first(c))) === 'ERR_CYCLE_RANGE')],
    ['EPOCH_JDN', () => toJdn(first(0)) === B.EPOCH_JDN && fromJdn(B.EPOCH_JDN - 1).cycle === -1],
    ['DEFAULT_CYCLE', () => parse('540-1-1').cycle === B.DEFAULT_CYCLE],
    ['MIN_JDN', () => show(fromJdn(B.MIN_JDN)) === show(first(-B.MAX_CYCLE)) &&
      fromJdn(B.MIN_JDN - 1).cycle === -B.MAX_CYCLE - 1],
    ['MAX_JDN', () => toJdn(endOf(fromJdn(B.MAX_JDN), 'year')) === B.MAX_JDN &&
      fromJdn(B.MAX_JDN).cycle === B.MAX_CYCLE && fromJdn(B.MAX_JDN + 1).cycle === B.MAX_CYCLE + 1],
    ['FIRST_CE_JDN', () => show(toGregorian(fromJdn(B.FIRST_CE_JDN))) === show({ year: -4800, month: 3, day: 1 }) &&
      code(() => toGregorian(fromJdn(B.FIRST_CE_JDN - 1))) === 'ERR_CE_RANGE'],
    ['MIN_SEPARATORS', () => parse(ones(B.MIN_SEPARATORS)).year === 1 &&
      code(() => parse(ones(B.MIN_SEPARATORS - 1))) === 'ERR_SEPARATOR_COUNT'],
    // With the most '-', the first is the sign of the cycle.
    ['MAX_SEPARATORS', () => parse(`-${ones(B.MAX_SEPARATORS - 1)}`).cycle === -1 &&
      code(() => parse(`-${ones(B.MAX_SEPARATORS)}`)) === 'ERR_SEPARATOR_COUNT'],
  ];
  assert.deepEqual(cases.map(([name]) => name).sort(), Object.keys(bounds).sort());
  for (const [name, holds] of cases) assert.ok(holds(), `bounds.${name} = ${bounds[name]}`);
});

test('every day of cycle 5 and the first and last Gregorian days convert there and back', () => {
  const diff = differences();
  const cycle5 = bounds.EPOCH_JDN + 5 * bounds.CYCLE_DAYS;
  const ranges = [
    [cycle5 - 400, cycle5 + bounds.CYCLE_DAYS + 400],
    [bounds.FIRST_CE_JDN, bounds.FIRST_CE_JDN + 800],
    [bounds.MAX_JDN - 800, bounds.MAX_JDN + 1],
  ];
  for (const [first, end] of ranges) {
    for (let jdn = first; jdn < end; ++jdn) {
      const date = fromJdn(jdn);
      const back = toJdn(date);
      diff.check(back === jdn, () => `toJdn(fromJdn(${jdn})) = ${back}`);
      // Its date text, which reads back as the date.
      const text = String(date);
      diff.check(text === `${date.cycle}-${date.year}-${date.month}-${date.day}` && show(parse(text)) === show(date),
        () => `String(fromJdn(${jdn})) = ${text}`);
      const gregorian = toGregorian(date);
      const from = fromGregorian(gregorian);
      diff.check(show(from) === show(date),
        () => `fromGregorian(${show(gregorian)}) = ${show(from)}, not ${show(date)}`);
    }
  }
  diff.done();
});

const ADD = { add_days: addDays, add_months: addMonths, add_years: addYears };
const BETWEEN = { months_between: monthsBetween, years_between: yearsBetween };
const reached = (row) => ({ cycle: row.to_cycle, year: row.to_year, month: row.to_month, day: row.to_day });

test('every row of the arithmetic table: each addition, by default and with reject, and each count', () => {
  const diff = differences();
  const table = readTable(process.env.ZUN_ARITHMETIC);
  for (const row of table) {
    // Frozen: the package reads a date, never writes it.
    const date = Object.freeze(dateOf(row));
    const to = Object.freeze(reached(row));
    const at = `line ${row.line}:`;
    if (row.op in ADD) {
      const add = ADD[row.op];
      const call = `${row.op}(${show(date)}, ${row.n}`;
      expectOutcome(diff, `${at} ${call})`, outcome(() => add(date, row.n)), row.status, to);
      if (row.op === 'add_days') {
        diff.check(row.result !== 2, () => `${at} a day count moved a date to fit`);
        continue;
      }
      // With reject, a date moved to fit (result 2) is refused as toJdn refuses
      // the date before the move: by years, a month 13 that the year reached
      // lacks; else a day past the end of the month reached.
      let rejected = row.status;
      if (row.result === 2) {
        rejected = row.op === 'add_years' && row.month === 13 && row.to_month !== 13 ? 'ERR_NO_MONTH_13' : 'ERR_DAY_RANGE';
      }
      expectOutcome(diff, `${at} ${call}, reject)`, outcome(() => add(date, row.n, { overflow: 'reject' })), rejected, to);
    } else if (row.op in BETWEEN) {
      expectOutcome(diff, `${at} ${row.op}(${show(date)}, ${show(to)})`, outcome(() => BETWEEN[row.op](date, to)),
        row.status, row.n);
    } else {
      diff.check(false, () => `${at} no operation ${row.op}`);
    }
  }
  diff.done();
  for (const op of [...Object.keys(ADD), ...Object.keys(BETWEEN)]) {
    assert.ok(table.some((row) => row.op === op && row.status === 'ERR_NONE'), `no row of ${op} that succeeds`);
    assert.ok(table.some((row) => row.op === op && row.status !== 'ERR_NONE'), `no row of ${op} that is refused`);
  }
});

// The ISO weekday of a Gregorian date, from the language's own Date: the
// Gregorian calendar repeats its weekdays every 400 years (146097 days, 20871
// weeks), so the year is taken into 2000 to 2399, where Date holds every day.
function gregorianWeekday({ year, month, day }) {
  const time = new Date(0);
  time.setUTCFullYear(2000 + (((year % 400) + 400) % 400), month - 1, day);
  return time.getUTCDay() || 7;
}

test('weekday, dayOfYear, startOf and endOf agree with a walk over every day of cycle 5 and the ends of the cycles', () => {
  const diff = differences();
  const cycle5 = bounds.EPOCH_JDN + 5 * bounds.CYCLE_DAYS;
  // From a day or two beyond each end of the cycles, so that the first and the
  // last month and year within them are whole runs of the walk.
  const ranges = [
    [cycle5 - 400, cycle5 + bounds.CYCLE_DAYS + 400],
    [bounds.MIN_JDN - 2, bounds.MIN_JDN + 800],
    [bounds.MAX_JDN - 800, bounds.MAX_JDN + 2],
  ];
  const within = (d) => Math.abs(d.cycle) <= bounds.MAX_CYCLE;
  const units = [
    ['month', (a, b) => a.month === b.month && a.year === b.year],
    ['year', (a, b) => a.year === b.year],
  ];
  for (const [first, end] of ranges) {
    const days = [];
    for (let jdn = first; jdn < end; ++jdn) days.push(fromJdn(jdn));
    // Each run of days of one month (one year) that the walk sees from its
    // first day to its last: every day of it starts and ends there, and counts
    // its place in the year.
    for (const [unit, same] of units) {
      let start = 0;
      for (let k = 1; k <= days.length; ++k) {
        if (k < days.length && same(days[k - 1], days[k])) continue;
        if (start > 0 && k < days.length && within(days[start])) {
          for (let i = start; i < k; ++i) {
            const d = days[i];
            const [from, to] = [startOf(d, unit), endOf(d, unit)];
            diff.check(show(from) === show(days[start]), () => `startOf(${show(d)}, '${unit}') = ${show(from)}`);
            diff.check(show(to) === show(days[k - 1]), () => `endOf(${show(d)}, '${unit}') = ${show(to)}`);
            if (unit === 'year') diff.check(dayOfYear(d) === i - start + 1, () => `dayOfYear(${show(d)}) = ${dayOfYear(d)}`);
          }
        }
        start = k;
      }
    }
    // The weekday of each day after the day before, and that of its Gregorian date.
    for (let k = 0; k < days.length; ++k) {
      const d = days[k];
      if (!within(d)) continue;
      const day = weekday(d);
      if (k > 0 && within(days[k - 1])) {
        const before = weekday(days[k - 1]);
        diff.check(day === before % 7 + 1, () => `weekday(${show(d)}) = ${day} after ${before}`);
      }
      if (first + k >= bounds.FIRST_CE_JDN) {
        const g = toGregorian(d);
        diff.check(day === gregorianWeekday(g), () => `weekday(${show(d)}) = ${day}, ${show(g)} is ${gregorianWeekday(g)}`);
      }
    }
  }
  diff.done();
});

test('the stated values of the arithmetic', () => {
  const d = Object.freeze({ cycle: 5, year: 540, month: 1, day: 1 });
  // 24 January 2001 was a Wednesday.
  assert.equal(weekday(d), 3);
  assert.equal(weekday(fromJdn(0)), 1);
  assertDate(addDays(d, 30), { cycle: 5, year: 540, month: 2, day: 1 });
  // Year 540 is long: its last day is day 29 of month 13, twelve months after month 1.
  assertDate(endOf(d, 'year'), { cycle: 5, year: 540, month: 13, day: 29 });
  assertDate(addMonths(d, 12), { cycle: 5, year: 540, month: 13, day: 1 });
  assert.equal(monthsBetween(d, { cycle: 5, year: 541, month: 1, day: 1 }), 13);
  assert.equal(yearsBetween(d, { cycle: 5, year: 541, month: 1, day: 1 }), 1);
  assert.equal(yearsBetween({ cycle: 5, year: 541, month: 1, day: 1 }, d), -1);
  // One month after the last day of month 12 of year 540: month 13 has 29 days.
  const last = Object.freeze({ cycle: 5, year: 540, month: 12, day: 30 });
  assertDate(addMonths(last, 1), { cycle: 5, year: 540, month: 13, day: 29 });
  for (const options of [undefined, {}, { overflow: undefined }, { overflow: 'constrain' }]) {
    assertDate(addMonths(last, 1, options), { cycle: 5, year: 540, month: 13, day: 29 }, show(options));
  }
  assert.throws(() => addMonths(last, 1, { overflow: 'reject' }), { name: 'ZunError', code: 'ERR_DAY_RANGE', status: 4 });
  // The day of the year and the weekday are those that format writes.
  for (const date of [d, last, { cycle: 5, year: 540, month: 13, day: 29 }, { cycle: -3300, year: 1, month: 1, day: 1 }]) {
    assert.equal(dayOfYear(date), Number(format(date, '%j')), show(date));
    assert.equal(weekday(date), Number(format(date, '%u')), show(date));
  }
});

test('the arithmetic refuses a date as toJdn does, and a count between two dates names the first refused', () => {
  const good = { cycle: 5, year: 540, month: 1, day: 1 };
  const cases = [
    ['ERR_DAY_RANGE', () => addDays({ cycle: 5, year: 540, month: 1, day: 31 }, 0)],
    ['ERR_NO_MONTH_13', () => addMonths({ cycle: 5, year: 541, month: 13, day: 1 }, 1)],
    ['ERR_CYCLE_RANGE', () => addYears({ cycle: 3301, year: 1, month: 1, day: 1 }, -1)],
    ['ERR_CYCLE_RANGE', () => addMonths({ cycle: 3300, year: 1689, month: 13, day: 1 }, 1)],
    ['ERR_YEAR_RANGE', () => monthsBetween({ cycle: 5, year: 0, month: 1, day: 1 }, { ...good, month: 14 })],
    ['ERR_MONTH_RANGE', () => monthsBetween(good, { ...good, month: 14 })],
    ['ERR_DAY_RANGE', () => yearsBetween({ ...good, day: 31 }, { cycle: 3301, year: 1, month: 1, day: 1 })],
    ['ERR_CYCLE_RANGE', () => yearsBetween(good, { cycle: 3301, year: 1, month: 1, day: 1 })],
    ['ERR_CYCLE_RANGE', () => weekday({ cycle: -3301, year: 1689, month: 13, day: 29 })],
    ['ERR_YEAR_RANGE', () => dayOfYear({ cycle: 5, year: 1690, month: 1, day: 1 })],
    // The first day of a year exists, but the date given does not.
    ['ERR_NO_MONTH_13', () => startOf({ cycle: 5, year: 541, month: 13, day: 1 }, 'year')],
    ['ERR_DAY_RANGE', () => endOf({ cycle: 5, year: 540, month: 1, day: 31 }, 'month')],
  ];
  for (const [code, fn] of cases) {
    assert.throws(fn, (error) => error instanceof ZunError && error.code === code && error.status === status[code],
      `${code}: ${fn}`);
  }
  // A count refused after one that succeeded, and the other way round, uses
  // the records afresh.
  assert.equal(monthsBetween(good, { ...good, year: 541 }), 13);
  assert.throws(() => monthsBetween(good, { ...good, day: 0 }), { code: 'ERR_DAY_RANGE' });
  assert.equal(monthsBetween({ ...good, year: 541 }, good), -13);
});

test('an argument of the arithmetic of the wrong type is a TypeError, out of range a RangeError', () => {
  const date = { cycle: 5, year: 540, month: 1, day: 1 };
  const cases = [
    [TypeError, () => addDays(null, 1)],
    [TypeError, () => addDays(date)],
    [TypeError, () => addDays(date, '1')],
    [TypeError, () => addMonths(date, 1n)],
    [TypeError, () => addMonths(date, 1, 'reject')],
    [TypeError, () => addMonths(date, 1, null)],
    [TypeError, () => addYears(date, 1, { overflow: true })],
    [TypeError, () => monthsBetween(date)],
    [TypeError, () => yearsBetween('5-540-1-1', date)],
    [TypeError, () => weekday({ ...date, day: '1' })],
    [TypeError, () => dayOfYear({ cycle: 5, year: 540, month: 1 })],
    [TypeError, () => startOf(date)],
    [TypeError, () => endOf(date, 5)],
    [RangeError, () => addDays(date, 1.5)],
    [RangeError, () => addMonths(date, 2 ** 31)],
    [RangeError, () => addYears(date, NaN)],
    [RangeError, () => addMonths(date, 1, { overflow: 'clamp' })],
    [RangeError, () => addYears(date, 1, { overflow: 'Reject' })],
    [RangeError, () => monthsBetween({ ...date, day: 0.5 }, date)],
    [RangeError, () => startOf(date, 'week')],
    [RangeError, () => endOf(date, 'Month')],
  ];
  for (const [kind, fn] of cases) {
    assert.throws(fn, (error) => error.constructor === kind, `${fn}`);
  }
  // A message names the argument: the count, the option, `from` or `to`, the unit.
  assert.throws(() => addMonths(date, 0.5), { message: 'zun: months must be an integer from -2147483648 to 2147483647, got 0.5' });
  assert.throws(() => addYears(date, 1, { overflow: 'clamp' }),
    { message: `zun: options.overflow must be 'constrain' or 'reject', got the string "clamp"` });
  assert.throws(() => monthsBetween(date, { ...date, day: 1.5 }), { message: /^zun: to\.day must be an integer/ });
  assert.throws(() => yearsBetween(null, date), { message: 'zun: from must be an object, got null' });
  assert.throws(() => startOf(date, 'week'), { message: `zun: the unit must be 'month' or 'year', got the string "week"` });
  // A date is checked before the count, the count before the options.
  assert.throws(() => addMonths({ ...date, day: 'x' }, 'y', 'z'), { message: /date\.day/ });
  assert.throws(() => addMonths(date, 'y', 'z'), { message: /months/ });
});

test('texts with characters beyond ASCII reach the engine as UTF-8', () => {
  // Read as the library reads them, which reads past the bytes after a
  // number: cut to 8 bits, U+012D and U+0130 would read as '-' and '0'.
  const cases = [
    ['540-1-1\u012d', { cycle: 5, year: 540, month: 1, day: 1 }],
    ['540-1-1\u0130', { cycle: 5, year: 540, month: 1, day: 1 }],
    ['540\u00e9-1-1', { cycle: 5, year: 540, month: 1, day: 1 }],
    ['540-1-1\u{1f4c5}', { cycle: 5, year: 540, month: 1, day: 1 }],
    ['\u012d540-1-1', 'ERR_YEAR_RANGE'],
    ['\u2014540-1-1', 'ERR_YEAR_RANGE'],
  ];
  for (const [text, expected] of cases) {
    const got = outcome(() => parse(text, lenient));
    assert.equal(show(got), show(typeof expected === 'string' ? { code: expected } : { code: 'ERR_NONE', value: expected }),
      show(text));
  }
});

test('the stated values', () => {
  const d = parse('5-540-1-1');
  assertDate(d, { cycle: 5, year: 540, month: 1, day: 1 });
  assert.equal(toJdn(d), 2451934);
  assert.deepEqual(toGregorian(d), { year: 2001, month: 1, day: 24 });
  assert.equal(monthLength(d), 30);
  assert.equal(isLongYear(540), true);
  assert.deepEqual(parse('540-1-1'), d);
  assertDate(parse('-5-540-1-1'), { cycle: -5, year: 540, month: 1, day: 1 });
  assert.deepEqual(fromGregorian({ year: 2001, month: 1, day: 24 }), d);
  assert.deepEqual(fromJdn(2451934), d);

  // Cycle 5 begins on 1 February 1463; cycle 0 on JDN -829029, too early for a Gregorian date.
  assert.equal(toJdn({ cycle: 5, year: 1, month: 1, day: 1 }), 2255441);
  assert.deepEqual(toGregorian({ cycle: 5, year: 1, month: 1, day: 1 }), { year: 1463, month: 2, day: 1 });
  assertDate(fromJdn(-829029), { cycle: 0, year: 1, month: 1, day: 1 });
  assert.equal(fromJdn(-829030).cycle, -1);
  assert.equal(fromJdn(-829030).year, 1689);

  // JDN 0 is a valid date: toJdn returns 0 without throwing.
  assert.equal(toJdn({ cycle: 1, year: 582, month: 12, day: 20 }), 0);
  assertDate(fromGregorian({ year: -4713, month: 11, day: 24 }), { cycle: 1, year: 582, month: 12, day: 20 });

  // Gregorian dates begin on 1 March -4800 (JDN -32044), a leap year.
  assert.equal(toJdn(fromGregorian({ year: -4800, month: 3, day: 1 })), -32044);
  assert.throws(() => fromGregorian({ year: -4800, month: 2, day: 29 }), { code: 'ERR_CE_RANGE', status: 12 });
  assert.deepEqual(fromGregorian({ year: 2000, month: 2, day: 29 }), fromJdn(2451604));
});

test('a date that the package returns prints as its date text, and keeps the four fields of a plain object', () => {
  const d = { cycle: 5, year: 565, month: 12, day: 17 }; // 25 December 2026
  const returned = {
    parse: parse('565-12-17'),
    'parse by a pattern': parse(format(d, '%-d %B %Y'), '%-d %B %Y'),
    fromJdn: fromJdn(toJdn(d)),
    fromGregorian: fromGregorian({ year: 2026, month: 12, day: 25 }),
    parseGregorian: parseGregorian('2026-12-25T10:00:00Z'),
    fromDate: zun.fromDate(new Date(Date.UTC(2026, 11, 25)), { utc: true }),
    addDays: addDays({ ...d, day: 16 }, 1),
    addMonths: addMonths({ ...d, month: 11 }, 1),
    addYears: addYears({ ...d, year: 564 }, 1),
    startOf: addDays(startOf(d, 'month'), 16),
    endOf: addDays(endOf(d, 'month'), 17 - monthLength(d)),
  };
  for (const [how, date] of Object.entries(returned)) {
    assert.equal(String(date), '5-565-12-17', how);
    assert.equal(`${date}`, '5-565-12-17', how);
    assert.equal(date.toJSON(), '5-565-12-17', how);
    assert.equal(JSON.stringify({ date }), '{"date":"5-565-12-17"}', how);
    // Its own properties are the four fields, as an object written
    // { cycle, year, month, day } has, and nothing else shows.
    assert.deepEqual(Object.keys(date), ['cycle', 'year', 'month', 'day'], how);
    const seen = [];
    for (const key in date) seen.push(key);
    assert.deepEqual(seen, ['cycle', 'year', 'month', 'day'], how);
    assert.deepEqual({ ...date }, d, how);
    assert.deepEqual(structuredClone(date), d, how);
    assert.equal(inspect(date), '{ cycle: 5, year: 565, month: 12, day: 17 }', how);
  }
  const today = zun.today();
  assert.equal(String(today), format(today, '%K-%Y-%-m-%-d'));
  // A negative cycle keeps its '-'; the dates of the far 32-bit JDNs, beyond
  // the cycles that format takes, print too.
  assert.equal(String(parse('-5-540-1-1')), '-5-540-1-1');
  assert.throws(() => format(fromJdn(2 ** 31 - 1), '%K'), { code: 'ERR_CYCLE_RANGE' });
  for (const jdn of [2 ** 31 - 1, -(2 ** 31), bounds.MAX_JDN + 1, bounds.MIN_JDN - 1]) {
    const date = fromJdn(jdn);
    assert.equal(String(date), `${date.cycle}-${date.year}-${date.month}-${date.day}`, `fromJdn(${jdn})`);
  }
  // A date prints its fields as they are when it prints, any 32-bit values
  // (the longest text: past the 32 bytes read at once); a field that is no
  // 32-bit integer is refused as every function refuses it.
  const date = parse('5-540-1-1');
  date.day = 2;
  assert.equal(String(date), '5-540-1-2');
  Object.assign(date, { cycle: -(2 ** 31), year: -(2 ** 31), month: 2 ** 31 - 1, day: -(2 ** 31) });
  assert.equal(String(date), '-2147483648--2147483648-2147483647--2147483648');
  assert.equal(JSON.stringify(date), '"-2147483648--2147483648-2147483647--2147483648"');
  date.day = '2';
  assert.throws(() => String(date), { name: 'TypeError', message: 'zun: date.day must be a number, got the string "2"' });
  date.day = 1.5;
  assert.throws(() => JSON.stringify(date), { name: 'RangeError', message: /^zun: date\.day must be an integer/ });
  assert.throws(() => parse('5-540-1-1').toString.call(null), { name: 'TypeError', message: 'zun: the date must be an object, got null' });
  // A date given is never changed: an object written { cycle, year, month,
  // day } prints as any object does.
  assert.equal(String(d), '[object Object]');
});

test('fromGregorian ends with the last day of cycle 3300, so that every date it gives converts back', () => {
  // +5568401-10-29 is JDN 2035538064, day 29 of month 13 of year 1689 of cycle 3300.
  const last = fromGregorian({ year: 5568401, month: 10, day: 29 });
  assertDate(last, { cycle: 3300, year: 1689, month: 13, day: 29 });
  assert.equal(toJdn(last), 2035538064);
  assert.deepEqual(toGregorian(last), { year: 5568401, month: 10, day: 29 });
  // The days after it: 32-bit JDNs of cycle 3301 and on, and days beyond the
  // 32-bit JDNs, up to the last Gregorian day of a 32-bit year.
  for (const date of [
    { year: 5568401, month: 10, day: 30 },
    { year: 5568402, month: 9, day: 1 },
    { year: 5874898, month: 6, day: 3 }, // JDN 2147483647
    { year: 5874898, month: 6, day: 4 },
    { year: 6000000, month: 1, day: 1 },
    { year: 2 ** 31 - 1, month: 12, day: 31 },
  ]) {
    assert.throws(() => fromGregorian(date), { name: 'ZunError', code: 'ERR_CYCLE_RANGE', status: 6 }, show(date));
  }
  // The last 32-bit JDN is a day of cycle 3482, which fromJdn still names.
  assert.equal(fromJdn(2 ** 31 - 1).cycle, 3482);
  // Before 1 March -4800, down to the first day of a 32-bit year: ERR_CE_RANGE.
  for (const date of [{ year: -4800, month: 2, day: 29 }, { year: -(2 ** 31), month: 1, day: 1 }]) {
    assert.throws(() => fromGregorian(date), { name: 'ZunError', code: 'ERR_CE_RANGE', status: 12 }, show(date));
  }
});

test('every status is a ZunError with its name and number', () => {
  const refused = [
    ['ERR_YEAR_RANGE', () => parse('0-1-1')],
    ['ERR_MONTH_RANGE', () => parse('540-14-1')],
    ['ERR_NO_MONTH_13', () => toJdn({ cycle: 5, year: 1, month: 13, day: 1 })],
    ['ERR_DAY_RANGE', () => parse('5-540-1-31')],
    ['ERR_CYCLE_RANGE', () => toJdn({ cycle: 3301, year: 1, month: 1, day: 1 })],
    ['ERR_EMPTY_TEXT', () => parse('')],
    ['ERR_SEPARATOR_COUNT', () => parse('5-540-1-1-1-1')],
    ['ERR_CE_RANGE', () => toGregorian({ cycle: 0, year: 1, month: 1, day: 1 })],
    ['ERR_YEAR_RANGE', () => monthLength({ year: 1690, month: 1 })],
  ];
  for (const [code, fn] of refused) {
    assert.throws(fn, (error) => {
      assert.ok(error instanceof ZunError && error instanceof Error);
      assert.equal(error.name, 'ZunError');
      assert.equal(error.code, code);
      assert.equal(error.status, status[code]);
      assert.ok(error.message.length > 0);
      return true;
    }, code);
  }
  // The day count of a cycle is checked inside the engine only; no call
  // reaches it, but its status still has a name.
  assert.equal(new ZunError(8).code, 'ERR_DAY_OF_CYCLE_RANGE');
});

test('a value of the wrong type is a TypeError, a number out of range a RangeError', () => {
  const date = { cycle: 5, year: 540, month: 1, day: 1 };
  const cases = [
    [TypeError, () => parse(540)],
    [TypeError, () => parse(null)],
    [TypeError, () => parse(undefined)],
    [TypeError, () => parse(new String('5-540-1-1'))],
    [TypeError, () => parse('5-540-1-1\0')],
    [TypeError, () => parse('\0')],
    [TypeError, () => toJdn(null)],
    [TypeError, () => toJdn('5-540-1-1')],
    [TypeError, () => toJdn({ ...date, cycle: '5' })],
    [TypeError, () => toJdn({ ...date, cycle: 5n })],
    [TypeError, () => toJdn({ cycle: 5, year: 540, month: 1 })],
    [RangeError, () => toJdn({ ...date, day: 1.5 })],
    [RangeError, () => toJdn({ ...date, year: NaN })],
    [RangeError, () => toJdn({ ...date, month: Infinity })],
    [RangeError, () => toJdn({ ...date, cycle: 2 ** 31 })],
    [RangeError, () => toJdn({ ...date, cycle: -(2 ** 31) - 1 })],
    [RangeError, () => toGregorian({ ...date, day: 2 ** 32 + 1 })],
    [TypeError, () => fromJdn('0')],
    [TypeError, () => fromJdn()],
    [RangeError, () => fromJdn(2 ** 31)],
    [RangeError, () => fromJdn(0.5)],
    [TypeError, () => monthLength({ year: 540 })],
    [TypeError, () => isLongYear('540')],
    [RangeError, () => isLongYear(540.5)],
    [TypeError, () => fromGregorian('2001-01-24')],
    [TypeError, () => fromGregorian({ year: 2001, month: 1 })],
    [RangeError, () => fromGregorian({ year: 2001, month: 2, day: 29 })],
    [RangeError, () => fromGregorian({ year: 1900, month: 2, day: 29 })],
    [RangeError, () => fromGregorian({ year: 2001, month: 13, day: 1 })],
    [RangeError, () => fromGregorian({ year: 2001, month: 4, day: 31 })],
    [RangeError, () => fromGregorian({ year: 2001, month: 1, day: 0 })],
    [RangeError, () => fromGregorian({ year: 2001, month: 1, day: 2 ** 31 })],
    [TypeError, () => format(date)],
    [TypeError, () => format(date, 5)],
    [TypeError, () => format(date, null)],
    [TypeError, () => format(date, new String('%Y'))],
    [TypeError, () => format(date, '%Y\0')],
    [TypeError, () => format(date, '\0%q')],
    [TypeError, () => format('5-540-1-1', '%Y')],
    [TypeError, () => format({ ...date, year: '540' }, '%Y')],
    [RangeError, () => format({ ...date, day: 1.5 }, '%Y')],
  ];
  for (const [kind, fn] of cases) {
    assert.throws(fn, (error) => error.constructor === kind, `${fn}`);
  }
  // The extremes of 32 bits are accepted.
  assert.equal(fromJdn(-(2 ** 31)).cycle < -3300, true);
  assert.equal(fromJdn(2 ** 31 - 1).cycle > 3300, true);
  assert.equal(isLongYear(-(2 ** 31)), false);
});

test('a date text longer than MAX_TEXT_LENGTH is a RangeError, and no text grows the memory', () => {
  const date = { cycle: 5, year: 540, month: 1, day: 1 };
  const size = memory.buffer.byteLength;
  assert.equal(MAX_TEXT_LENGTH, 4096);
  // The longest text taken, of three-byte characters: the room reserved holds
  // its UTF-8 form, so the last separator, after them, still reaches the engine.
  const longest = `5-540-1${'\u2014'.repeat(MAX_TEXT_LENGTH - 9)}-1`;
  assert.equal(longest.length, MAX_TEXT_LENGTH);
  assertDate(parse(longest, lenient), date);
  assert.throws(() => parse(longest), { code: 'ERR_TEXT_FORM' });
  assertDate(parse(' '.repeat(MAX_TEXT_LENGTH - 9) + '5-540-1-1', lenient), date);
  // Leading zeros are of the form: the longest text taken reads strictly.
  assertDate(parse(`${'0'.repeat(MAX_TEXT_LENGTH - 7)}540-1-1`), date);
  assert.throws(() => parse(`${longest} `), RangeError);
  assert.throws(() => parse(`${longest} `, '%Y'), RangeError);
  for (const huge of [' '.repeat(64 << 20) + '5-540-1-1', '\u2014'.repeat(16 << 20), `5-540-1-1${'-'.repeat(1 << 20)}`]) {
    assert.throws(() => parse(huge), (error) => error instanceof RangeError &&
      error.message.includes(`at most ${MAX_TEXT_LENGTH} characters, got ${huge.length}`));
  }
  // A pattern of more UTF-16 units than a pattern may have bytes.
  assert.throws(() => format(date, '%Y'.repeat(8 << 20)), { code: 'ERR_PATTERN_LENGTH' });
  assert.throws(() => format(date, '\u2014'.repeat(257)), { code: 'ERR_PATTERN_LENGTH' });
  assert.throws(() => parseGregorian(`${'0'.repeat(64 << 20)}2001-01-24`), RangeError);
  assert.equal(memory.buffer.byteLength, size);
  assert.equal(format(date, '%-d %B'), '1 Astarte');
  assert.equal(toJdn(date), 2451934);
  assertDate(fromJdn(2255441), { cycle: 5, year: 1, month: 1, day: 1 });
});

test('texts reach the module and come back whole whatever was written before them', () => {
  const date = { cycle: 5, year: 540, month: 1, day: 1 };
  const day = (n) => ({ ...date, day: n });
  const pad = (n) => ' '.repeat(n);
  // In this order, each text after one of another length or written another
  // way: short ASCII texts unit by unit, longer ones (past 24 units) and those
  // with a unit past 0x7f by the encoder. Read as the library reads them: a
  // number ends at its first byte that is no digit, so the units after the day
  // are read past.
  const texts = [
    [`${pad(16)}5-540-1-1`, date], // 25 units
    ['540-1-2', day(2)],
    [`${pad(15)}5-540-1-3`, day(3)], // 24 units
    ['5-540-1-4\u0080', day(4)], // the first unit past ASCII
    ['5-540-1-5\x7f', day(5)], // the last ASCII unit
    ['5-540-1-6\ud800', day(6)], // a lone surrogate, as U+FFFD
    ['5-540-1-7\x01', day(7)],
    ['5-540-1-8', day(8)],
  ];
  for (const [text, want] of texts) assertDate(parse(text, lenient), want, JSON.stringify(text));
  // A NUL is refused wherever it stands, before the engine reads the text.
  const nul = { name: 'TypeError', message: 'zun: the date text must not hold a NUL character' };
  for (const text of ['\0', '5-540-1-1\0', `\0${pad(30)}`, `${pad(16)}5-540-1-1\0`, '5-540-1-1\u00e9\0']) {
    for (const how of [undefined, lenient, '%Y-%-m-%-d']) assert.throws(() => parse(text, how), nul, JSON.stringify(text));
  }
  assert.throws(() => parseGregorian('2001-01-24\0'),
    { name: 'TypeError', message: 'zun: the Gregorian date text must not hold a NUL character' });
  assertDate(parseGregorian('2001-01-24'), date);

  // Results of 32 bytes and more, or with bytes past ASCII, each before a
  // shorter one, which must not keep the longer one's bytes.
  const results = [
    ['x'.repeat(32), 'x'.repeat(32)],
    ['%Y', '540'],
    ['x'.repeat(33), 'x'.repeat(33)],
    ['%Y', '540'],
    ['\u00e9'.repeat(10), '\u00e9'.repeat(10)],
    ['%-d', '1'],
    [`${'x'.repeat(31)}\u00e9`, `${'x'.repeat(31)}\u00e9`],
    ['%A %-d %B %Y', 'Wednesday 1 Astarte 540'], // JDN 2451934, 24 January 2001
  ];
  for (const [pattern, want] of results) assert.equal(format(date, pattern), want, pattern);

  // The pattern kept from one call to the next: the same string again after
  // a parse, after a pattern or a date refused, and an equal string made anew;
  // format and parse by a pattern keep it in one place, each after the other.
  const pattern = '%-d %B %Y';
  assert.equal(format(date, pattern), '1 Astarte 540');
  parse(`${pad(20)}5-540-1-1`, lenient);
  assert.equal(format(day(2), pattern), '2 Astarte 540');
  assertDate(parse('2 Astarte 540', pattern), day(2));
  assertDate(parse('540/003', '%Y/%j'), day(3));
  assert.equal(format(day(3), pattern), '3 Astarte 540');
  assertDate(parse('3 Astarte 540', pattern), day(3));
  assert.throws(() => parse('3 Astarte 540', '%q'), { code: 'ERR_PATTERN_DIRECTIVE' });
  assertDate(parse('4 Astarte 540', pattern), day(4));
  assert.throws(() => format(date, '%q'), { code: 'ERR_PATTERN_DIRECTIVE' });
  assert.equal(format(day(3), pattern), '3 Astarte 540');
  // A pattern refused before it reaches the module is refused again: it was
  // not kept.
  for (const [refused, error] of [[`${pattern}\0`, TypeError], ['%Y'.repeat(200), { code: 'ERR_PATTERN_LENGTH' }]]) {
    assert.throws(() => format(date, refused), error);
    assert.throws(() => format(date, refused), error);
  }
  assert.throws(() => format({ ...date, day: 1.5 }, pattern), RangeError);
  assert.equal(format(day(4), pattern), '4 Astarte 540');
  assert.equal(format(date, '\u00e9%Y'), '\u00e9540');
  assert.equal(format(day(5), ['%-d', '%B', '%Y'].join(' ')), '5 Astarte 540');
  assert.equal(format(day(6), '%Y'), '540');
});

test('a message shows at most 64 bytes of an input, cut between characters, then ...', () => {
  const a = (n) => 'a'.repeat(n);
  const cases = [
    // [input, as a message shows it]
    [a(64), `"${a(64)}"`],
    [a(65), `"${a(64)}"...`],
    [`${a(62)}\u00e9`, `"${a(62)}\u00e9"`], // 64 bytes
    [`${a(63)}\u00e9`, `"${a(63)}"...`], // the two bytes of \u00e9 would be 64 and 65
    [`${a(62)}\u2014`, `"${a(62)}"...`], // three bytes, two of which fit
    [`${a(60)}\u{1f600}`, `"${a(60)}\u{1f600}"`], // four bytes, 61 to 64
    [`${a(61)}\u{1f600}b`, `"${a(61)}"...`],
    [`${a(63)}\ud800`, `"${a(63)}"...`], // a lone surrogate: three bytes of U+FFFD
    ['say "hi"', '"say \\"hi\\""'],
  ];
  for (const [input, shown] of cases) {
    assert.equal(quoteText(input), shown, input);
    assert.throws(() => toJdn(input), { message: `zun: the date must be an object, got the string ${shown}` });
  }
  const date = { cycle: 5, year: 540, month: 1, day: 1 };
  const huge = `${a(63)}\u00e9${'x'.repeat(1 << 20)}`;
  const messages = [];
  for (const fn of [() => parse(huge), () => fromJdn(huge), () => format(huge, '%Y'), () => isLongYear(huge),
    () => toJdn({ ...date, cycle: 10n ** 100000n }), () => format(date, huge), () => parse('x'.repeat(1 << 24))]) {
    assert.throws(fn, (error) => (messages.push(error.message), true));
  }
  for (const message of messages) assert.ok(message.length < 200, message);
  assert.ok(messages[0].endsWith(`: "${a(63)}"...`), messages[0]);
  assert.ok(messages[4].endsWith(`got the bigint 1${'0'.repeat(63)}...`), messages[4]);
});
