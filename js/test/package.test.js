// The package against the native library: the values that zun_js_expected
// wrote (ZUN_JS_EXPECTED) for every day of cycle 5 and across the cycle
// boundaries, a table of dates, the years and the date texts; then the stated
// values, every status and the argument errors.
// Run by CTest (js_package) with ZUN_JS_PACKAGE set to the package folder.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

for (const name of ['ZUN_JS_PACKAGE', 'ZUN_JS_EXPECTED']) {
  if (!process.env[name]) throw new Error(`${name} is not set; run this test through ctest`);
}
const zun = await import(pathToFileURL(join(process.env.ZUN_JS_PACKAGE, 'index.js')).href);
const { parse, toJdn, fromJdn, toGregorian, fromGregorian, monthLength, isLongYear, ZunError, status } = zun;

const expected = { day: [], date: [], year: [], text: [] };
for (const line of readFileSync(process.env.ZUN_JS_EXPECTED, 'utf8').split('\n')) {
  if (line === '') continue;
  const [kind, ...fields] = line.split(' ');
  expected[kind].push(kind === 'text' ? fields : fields.map(Number));
}

// Runs fn and returns its result, or the status of the ZunError it threw.
function outcome(fn) {
  try {
    return { status: 0, value: fn() };
  } catch (error) {
    if (!(error instanceof ZunError)) throw error;
    return { status: error.status, code: error.code };
  }
}

// Collects differences and reports the first few, so that a fault in a
// sweep of 600000 days reads as a short list.
function differences() {
  const found = [];
  return {
    check(same, what) {
      if (!same && found.length < 20) found.push(what());
    },
    done() {
      assert.deepEqual(found, []);
    },
  };
}

const sameDate = (a, b) => a.cycle === b.cycle && a.year === b.year && a.month === b.month && a.day === b.day;
const sameGregorian = (a, b) => a.year === b.year && a.month === b.month && a.day === b.day;
const show = (value) => JSON.stringify(value);

test('every day of cycle 5 and across the cycle boundaries gives what the native library gives', () => {
  assert.ok(expected.day.length > 616894, 'the expected values hold a whole cycle');
  const diff = differences();
  for (const [jdn, cycle, year, month, day, length, long, jdnStatus, jdnBack, ceStatus, ceYear, ceMonth, ceDay] of expected.day) {
    const date = { cycle, year, month, day };
    const got = fromJdn(jdn);
    diff.check(sameDate(got, date), () => `fromJdn(${jdn}) = ${show(got)}, native ${show(date)}`);
    const gotLength = monthLength(date);
    diff.check(gotLength === length, () => `monthLength(${show(date)}) = ${gotLength}, native ${length}`);
    diff.check(isLongYear(year) === (long === 1), () => `isLongYear(${year}), native ${long}`);

    const back = outcome(() => toJdn(date));
    diff.check(back.status === jdnStatus && (jdnStatus !== 0 || back.value === jdnBack),
      () => `toJdn(${show(date)}) = ${show(back)}, native status ${jdnStatus} JDN ${jdnBack}`);
    // The native library itself: there and back again.
    diff.check(jdnStatus !== 0 || jdnBack === jdn, () => `native: JDN ${jdn} comes back as ${jdnBack}`);

    const ce = outcome(() => toGregorian(date));
    const gregorian = { year: ceYear, month: ceMonth, day: ceDay };
    diff.check(ce.status === ceStatus && (ceStatus !== 0 || sameGregorian(ce.value, gregorian)),
      () => `toGregorian(${show(date)}) = ${show(ce)}, native status ${ceStatus} ${show(gregorian)}`);
    if (ceStatus === 0) {
      // fromGregorian counts days by its own rule: it must land on the same day.
      const from = fromGregorian(gregorian);
      diff.check(sameDate(from, date), () => `fromGregorian(${show(gregorian)}) = ${show(from)}, native ${show(date)}`);
    }
  }
  diff.done();
});

test('a table of dates, valid and not, gives the native results and statuses', () => {
  const diff = differences();
  for (const [cycle, year, month, day, jdnStatus, jdn, ceStatus, ceYear, ceMonth, ceDay, lengthStatus, length] of expected.date) {
    const date = { cycle, year, month, day };
    const j = outcome(() => toJdn(date));
    diff.check(j.status === jdnStatus && (jdnStatus !== 0 || j.value === jdn),
      () => `toJdn(${show(date)}) = ${show(j)}, native ${jdnStatus} ${jdn}`);
    const ce = outcome(() => toGregorian(date));
    diff.check(ce.status === ceStatus && (ceStatus !== 0 || sameGregorian(ce.value, { year: ceYear, month: ceMonth, day: ceDay })),
      () => `toGregorian(${show(date)}) = ${show(ce)}, native ${ceStatus} ${ceYear}-${ceMonth}-${ceDay}`);
    const m = outcome(() => monthLength(date));
    diff.check(m.status === lengthStatus && (lengthStatus !== 0 || m.value === length),
      () => `monthLength(${show(date)}) = ${show(m)}, native ${lengthStatus} ${length}`);
  }
  diff.done();
  // The table reaches every status that these three operations store.
  const seen = new Set(expected.date.flatMap((row) => [row[4], row[6], row[10]]));
  assert.deepEqual([...seen].sort((a, b) => a - b), [0, 1, 2, 3, 4, 6, 12]);
});

test('isLongYear answers as the native library for every year of the cycle and beyond it', () => {
  for (const [year, long] of expected.year) assert.equal(isLongYear(year), long === 1, `year ${year}`);
});

test('date texts, passed as UTF-8, read as the native library reads their bytes', () => {
  const decoder = new TextDecoder('utf-8', { fatal: true });
  for (const [hex, statusText, ...fields] of expected.text) {
    const bytes = hex === '-' ? new Uint8Array() : Uint8Array.from(hex.match(/../g), (h) => parseInt(h, 16));
    const text = decoder.decode(bytes);
    const result = outcome(() => parse(text));
    const [cycle, year, month, day] = fields.map(Number);
    assert.equal(result.status, Number(statusText), `parse(${show(text)})`);
    if (result.status === 0) assert.deepEqual(result.value, { cycle, year, month, day }, `parse(${show(text)})`);
  }
});

test('the stated values', () => {
  const d = parse('5-540-1-1');
  assert.deepEqual(d, { cycle: 5, year: 540, month: 1, day: 1 });
  assert.equal(toJdn(d), 2451934);
  assert.deepEqual(toGregorian(d), { year: 2001, month: 1, day: 24 });
  assert.equal(monthLength(d), 30);
  assert.equal(isLongYear(540), true);
  assert.deepEqual(parse('540-1-1'), d);
  assert.deepEqual(parse('-5-540-1-1'), { cycle: -5, year: 540, month: 1, day: 1 });
  assert.deepEqual(fromGregorian({ year: 2001, month: 1, day: 24 }), d);
  assert.deepEqual(fromJdn(2451934), d);

  // Cycle 5 begins on 1 February 1463; cycle 0 on JDN -829029, too early for a Gregorian date.
  assert.equal(toJdn({ cycle: 5, year: 1, month: 1, day: 1 }), 2255441);
  assert.deepEqual(toGregorian({ cycle: 5, year: 1, month: 1, day: 1 }), { year: 1463, month: 2, day: 1 });
  assert.deepEqual(fromJdn(-829029), { cycle: 0, year: 1, month: 1, day: 1 });
  assert.equal(fromJdn(-829030).cycle, -1);
  assert.equal(fromJdn(-829030).year, 1689);

  // JDN 0 is a valid date: toJdn returns 0 without throwing.
  assert.equal(toJdn({ cycle: 1, year: 582, month: 12, day: 20 }), 0);
  assert.deepEqual(fromGregorian({ year: -4713, month: 11, day: 24 }), { cycle: 1, year: 582, month: 12, day: 20 });

  // Gregorian dates begin on 1 March -4800 (JDN -32044), a leap year.
  assert.equal(toJdn(fromGregorian({ year: -4800, month: 3, day: 1 })), -32044);
  assert.throws(() => fromGregorian({ year: -4800, month: 2, day: 29 }), { code: 'ERR_CE_RANGE', status: 12 });
  assert.deepEqual(fromGregorian({ year: 2000, month: 2, day: 29 }), fromJdn(2451604));
});

test('fromGregorian ends with the last day of cycle 3300, so that every date it gives converts back', () => {
  // +5568401-10-29 is JDN 2035538064, day 29 of month 13 of year 1689 of cycle 3300.
  const last = fromGregorian({ year: 5568401, month: 10, day: 29 });
  assert.deepEqual(last, { cycle: 3300, year: 1689, month: 13, day: 29 });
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
  assert.deepEqual(status, {
    ERR_NONE: 0, ERR_YEAR_RANGE: 1, ERR_MONTH_RANGE: 2, ERR_NO_MONTH_13: 3, ERR_DAY_RANGE: 4,
    ERR_CYCLE_RANGE: 6, ERR_DAY_OF_CYCLE_RANGE: 8, ERR_EMPTY_TEXT: 9, ERR_SEPARATOR_COUNT: 10, ERR_CE_RANGE: 12,
  });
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
  ];
  for (const [kind, fn] of cases) {
    assert.throws(fn, (error) => error.constructor === kind, `${fn}`);
  }
  // The extremes of 32 bits are accepted.
  assert.equal(fromJdn(-(2 ** 31)).cycle < -3300, true);
  assert.equal(fromJdn(2 ** 31 - 1).cycle > 3300, true);
  assert.equal(isLongYear(-(2 ** 31)), false);
});

test('a text longer than the free memory grows it, and the module keeps working', () => {
  // Three-byte characters: the room reserved covers their UTF-8 form, so the
  // last separator, after them, still reaches the engine.
  assert.deepEqual(parse(`5-540-1${'\u2014'.repeat(2 << 20)}-1`), { cycle: 5, year: 540, month: 1, day: 1 });
  assert.deepEqual(parse(' '.repeat(4 << 20) + '5-540-1-1'), { cycle: 5, year: 540, month: 1, day: 1 });
  // Many '-' after the date: the engine counts them all.
  assert.throws(() => parse(`5-540-1-1${'-'.repeat(1 << 20)}`), { code: 'ERR_SEPARATOR_COUNT' });
  assert.equal(toJdn({ cycle: 5, year: 540, month: 1, day: 1 }), 2451934);
  assert.deepEqual(fromJdn(2255441), { cycle: 5, year: 1, month: 1, day: 1 });
});
