// Reading dates as people write them: date texts read strictly and leniently
// against the fixture's strict and status columns (ZUN_FIXTURE), texts read by
// a pattern against the shared table (ZUN_PARSES, messages included), ISO 8601
// dates and date-times against the shared table (ZUN_DATETIMES), what format
// writes read back, the Gregorian hint and its advice, and Dates and today in
// time zones on either side of UTC.
// Run by CTest (js_reading, and js_reading_commonjs through the CommonJS
// entry) with ZUN_JS_PACKAGE set to the package folder (and ZUN_JS_ENTRY to
// index.cjs).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { runInNewContext } from 'node:vm';
import { assertDate, dateOf, differences, expectOutcome, loadPackage, outcomeOf, readTable, show } from './tables.js';

for (const name of ['ZUN_JS_PACKAGE', 'ZUN_FIXTURE', 'ZUN_PARSES', 'ZUN_DATETIMES']) {
  if (!process.env[name]) throw new Error(`${name} is not set; run this test through ctest`);
}
const zun = await loadPackage();
const {
  parse, format, fromJdn, toJdn, toGregorian, fromGregorian, parseGregorian, fromDate, today, ZunError, status,
  formatErrors, bounds, MAX_TEXT_LENGTH, quoteText,
} = zun;
const outcome = outcomeOf(ZunError);
const lenient = Object.freeze({ strict: false });
const D = Object.freeze({ cycle: 5, year: 540, month: 1, day: 1 }); // JDN 2451934, 24 January 2001

// Whether the text is a Gregorian date or date-time as the hint's advice,
// parseGregorian, reads one (days beyond the library's are still such texts).
function isGregorianText(text) {
  try {
    parseGregorian(text);
    return true;
  } catch (error) {
    if (error instanceof RangeError) return false;
    return error instanceof ZunError;
  }
}

// The failures of a pattern itself, which say nothing of the text.
const PATTERN_FAILURES = ['ERR_PATTERN_LENGTH', 'ERR_PATTERN_DIRECTIVE', 'ERR_PATTERN_LONE_PERCENT',
  'ERR_PATTERN_INCOMPLETE'];

test('the date texts of the fixture read strictly as its strict column says, leniently as its status column', () => {
  const diff = differences();
  const texts = readTable(process.env.ZUN_FIXTURE).filter((row) => row.kind === 'text');
  for (const row of texts) {
    const at = `line ${row.line}:`;
    expectOutcome(diff, `${at} parse(${show(row.text)})`, outcome(() => parse(row.text)), row.strict, dateOf(row));
    expectOutcome(diff, `${at} parse(${show(row.text)}, { strict: false })`, outcome(() => parse(row.text, lenient)),
      row.status, dateOf(row));
  }
  diff.done();
  assert.ok(texts.some((row) => row.strict === 'ERR_TEXT_FORM'), 'no text refused for its form');
});

test('strict by default, lenient where asked: the typos that the library takes for other dates', () => {
  const typos = [
    ['565-12-1x7', { cycle: 5, year: 565, month: 12, day: 1 }],
    ['565-1 2-17', { cycle: 5, year: 565, month: 1, day: 17 }],
    ['565-12-17T10:00', { cycle: 5, year: 565, month: 12, day: 17 }],
    [' 540-1-1', D],
    ['540-1-1\u00e9', D],
  ];
  for (const [text, read] of typos) {
    for (const how of [undefined, {}, { strict: true }, { strict: undefined }]) {
      assert.throws(() => parse(text, how), {
        name: 'ZunError', code: 'ERR_TEXT_FORM', status: formatErrors.ERR_TEXT_FORM,
        message: 'not a date text of the form [cycle-]year-month-day',
      }, `${show(text)} ${show(how)}`);
    }
    assertDate(parse(text, lenient), read, show(text));
  }
  // Leading zeros are of the form; a refused text keeps the library's status.
  assertDate(parse('0005-0540-001-01'), D);
  assert.throws(() => parse('540-1-31'), {
    code: 'ERR_DAY_RANGE', message: 'day 31 is outside 1 to 30, the days of month 1 of year 540',
  });
  assert.throws(() => parse('540-1-31 '), { code: 'ERR_DAY_RANGE' });
  assert.throws(() => parse(''), { code: 'ERR_EMPTY_TEXT' });
});

test('the second argument is a pattern or options, and nothing else', () => {
  const cases = [
    [() => parse('540-1-1', null), /second argument of parse must be a pattern \(a string\) or options \(an object\), got null/],
    [() => parse('540-1-1', 5), /got the number 5$/],
    [() => parse('540-1-1', true), /got the boolean true$/],
    // Taken as options, these would read strictly whatever they hold.
    [() => parse('540-1-1', new String('%Y-%-m-%-d')), /second argument/],
    [() => parse('540-1-1', ['%Y-%-m-%-d']), /got an array$/],
    [() => parse('540-1-1', { strict: 'false' }), /^zun: options\.strict must be true or false, got the string "false"$/],
    [() => parse('540-1-1', { strict: 0 }), /options\.strict/],
    // A text read by a pattern is matched whole: no strictness to choose.
    [() => parse('540-1-1', '%Y-%-m-%-d', { strict: false }), /a pattern or options, not both/],
    [() => parse('540-1-1', {}, {}), /a pattern or options, not both/],
    [() => parse('540-1-1', '%Y-%-m-%-d\0'), /^zun: the pattern must not hold a NUL character$/],
    [() => parse(540, '%Y'), /date text must be a string/],
  ];
  for (const [fn, message] of cases) assert.throws(fn, (error) => error.constructor === TypeError && message.test(error.message), `${fn}`);
  // The text is judged before the pattern.
  assert.throws(() => parse('x'.repeat(MAX_TEXT_LENGTH + 1), 5), RangeError);
  assert.throws(() => parse('\0', '%q'), { name: 'TypeError', message: /date text must not hold a NUL/ });
});

test('every row of the table of patterns reads as it says, with its message', () => {
  const diff = differences();
  const table = readTable(process.env.ZUN_PARSES);
  for (const row of table) {
    const call = `line ${row.line}: parse(${show(row.text)}, ${show(row.pattern)})`;
    let got;
    try {
      got = { code: 'ERR_NONE', value: parse(row.text, row.pattern), message: '' };
    } catch (error) {
      if (!(error instanceof ZunError)) throw error;
      diff.check(error.status === formatErrors[error.code] || error.status === status[error.code],
        () => `${call}: ${error.code} is not status ${error.status}`);
      got = { code: error.code, message: error.message };
    }
    // A text refused that is a Gregorian date gets the hint after the words
    // of zun_parse_describe; not for a failure of the pattern itself.
    let message = row.message;
    if (row.status !== 'ERR_NONE' && !PATTERN_FAILURES.includes(row.status) && isGregorianText(row.text)) {
      message += `; ${row.text} reads as a Gregorian date: use parseGregorian(text)`;
    }
    const want = row.status === 'ERR_NONE'
      ? { code: 'ERR_NONE', value: dateOf(row), message }
      : { code: row.status, message };
    diff.check(show(got) === show(want), () => `${call} = ${show(got)}, expected ${show(want)}`);
  }
  diff.done();
  for (const code of ['ERR_NONE', 'ERR_TEXT_MISMATCH', 'ERR_FIELD_CONFLICT', 'ERR_PATTERN_INCOMPLETE', ...PATTERN_FAILURES]) {
    assert.ok(table.some((row) => row.status === code), `no row of ${code}`);
  }
});

test('what format writes reads back by the same pattern: every day of cycle 5, and days of cycles -1 and +-3300', () => {
  const diff = differences();
  // Patterns that name a whole date, with and without the cycle; without %K
  // a date is read in cycle 5.
  const patterns = ['%K-%Y-%m-%d', '%A %e %b %Y, cycle %K', '%J', '%Q %K', '%i', '%Y%j', '%a %-d %B %Y (%u) %K',
    '%d.%m.%Y %L', '%Y-%-m-%-d'];
  const withCycle = patterns.filter((p) => p.includes('%K') || p === '%J' || p === '%i');
  const cycle5 = bounds.EPOCH_JDN + 5 * bounds.CYCLE_DAYS;
  // Each day of cycle 5 by one of the patterns in turn, each pattern on
  // every weekday and day of the month.
  const runs = [[cycle5, cycle5 + bounds.CYCLE_DAYS, patterns]];
  for (const first of [bounds.EPOCH_JDN - bounds.CYCLE_DAYS, bounds.MIN_JDN, bounds.MAX_JDN - 3000]) {
    runs.push([first, first + 3000, withCycle]);
  }
  for (const [first, end, list] of runs) {
    for (let jdn = first; jdn < end; ++jdn) {
      const pattern = list[((jdn % list.length) + list.length) % list.length];
      const date = fromJdn(jdn);
      if (pattern === '%i' && jdn < bounds.FIRST_CE_JDN) continue;
      const text = format(date, pattern);
      const back = outcome(() => parse(text, pattern));
      expectOutcome(diff, `parse(${show(text)}, ${show(pattern)})`, back, 'ERR_NONE', date);
    }
  }
  diff.done();
});

test('a text refused that is a Gregorian date or date-time gets the hint, and its advice reads the day', () => {
  const cases = [
    ['2026-12-25', undefined, 'ERR_YEAR_RANGE'],
    ['2026-12-25', lenient, 'ERR_YEAR_RANGE'],
    ['2026-12-25', '%Y-%m-%d', 'ERR_YEAR_RANGE'],
    ['2026-12-25T10:00:00Z', undefined, 'ERR_YEAR_RANGE'],
    ['2026-12-25 10:00:00.5+01:00', lenient, 'ERR_YEAR_RANGE'],
    ['2001-01-24T10:00', '%i', 'ERR_TEXT_MISMATCH'],
    // The library reads it as 5-540-1-1, but not strictly: a date and a time.
    ['0540-01-01T10:00', undefined, 'ERR_TEXT_FORM'],
  ];
  for (const [text, how, code] of cases) {
    assert.throws(() => parse(text, how), (error) => {
      assert.equal(error.code, code);
      const [, words, advice] = /^(.*); (?:.*) reads as a Gregorian date: (.*)$/.exec(error.message);
      assert.ok(words.length > 0 && !words.includes('Gregorian'), error.message);
      assert.ok(error.message.includes(`; ${text} reads as a Gregorian date: `), error.message);
      // The advice, run as it is written, gives the day that the text writes.
      const day = new Function('parseGregorian', 'text', `return ${advice.replace(/^use /, '')};`)(parseGregorian, text);
      const [, year, month, dayOfMonth] = /^(\d{4})-(\d\d)-(\d\d)/.exec(text);
      assert.deepEqual(toGregorian(day), { year: Number(year), month: Number(month), day: Number(dayOfMonth) });
      return true;
    }, `${show(text)} ${show(how)}`);
  }
  assert.throws(() => parse('2026-12-25'), {
    message: 'year 2026 is outside 1 to 1689; 2026-12-25 reads as a Gregorian date: use parseGregorian(text)',
  });
  // No hint for a text that is no Gregorian date, nor for a bad pattern.
  for (const [text, how] of [['2026-02-29'], ['2026-13-01'], ['2026-1-25'], ['+2026-12-25x'], ['1690-01-01 25:00'],
    ['2026-12-25', '%H'], ['2026-12-25', '%Y'], ['2026-12-25', '%Y %'], ['2026-12-25', '%%'.repeat(129)]]) {
    assert.throws(() => parse(text, how), (error) => error instanceof ZunError && !error.message.includes('Gregorian'),
      `${show(text)} ${show(how)}`);
  }
  assert.throws(() => parse('2026-12-25', '%Y-%m-%d %H'), { code: 'ERR_PATTERN_DIRECTIVE', message: 'unknown directive %H at byte 9' });
});

test('parseGregorian reads an ISO 8601 date or date-time as every host reads it, and nothing else', () => {
  const read = [
    ['2001-01-24', D],
    // An expanded year: a sign and at least four digits.
    ['+02001-01-24', D],
    ['2000-02-29', fromJdn(2451604)],
    ['-4800-03-01', fromJdn(-32044)],
    ['0000-01-01', { cycle: 4, year: 227, month: 2, day: 13 }],
    ['-0001-12-31', { cycle: 4, year: 227, month: 2, day: 12 }],
    ['+10000-01-01', fromJdn(5373485)],
    ['+5568401-10-29', { cycle: 3300, year: 1689, month: 13, day: 29 }],
    // The date that a date-time writes: neither the time nor the offset moves it.
    ['2001-01-24T23:59:59-12:00', D],
    ['2001-01-24 00:00:00.000+14:00', D],
    ['2001-01-24T24:00', D],
    // The longest text taken reaches the reader whole.
    [`+${'0'.repeat(MAX_TEXT_LENGTH - 11)}2001-01-24`, D],
    [`2001-01-24T10:00:00.${'0'.repeat(MAX_TEXT_LENGTH - 20)}`, D],
  ];
  for (const [text, date] of read) assertDate(parseGregorian(text), date, show(text.slice(0, 30)));
  const notDates = [
    '2001-1-24', ' 2001-01-24', '12345-01-01', '2001-01-24 ', '2001-01-4', '01-01-24', '+001-01-01',
    '-001-01-01', '++2001-01-24', '+-2001-01-24', '2001-01-24T12', '2001/01/24', '20010124', '2001-01-24x', '',
    '5-540-1-1', '\uff12\uff10\uff10\uff11-01-24', '\u0662001-01-24', '2001-01-24\u00a0', '2001-01-24T10:00\u00a0',
    // Days that the Gregorian calendar lacks; a capped year keeps its own leap years.
    '2001-02-29', '1900-02-29', '-0100-02-29', '2001-13-01', '2001-00-01', '2001-01-00', '2001-01-32', '2001-04-31',
    '+100000001-02-29',
    // Longer than the longest text taken.
    `+${'0'.repeat(MAX_TEXT_LENGTH - 10)}2001-01-24`,
  ];
  for (const text of notDates) {
    assert.throws(() => parseGregorian(text), (error) => error.constructor === RangeError &&
      error.message === `zun: ${quoteText(text)} is not a Gregorian date written year-month-day`, show(text.slice(0, 20)));
  }
  // Days of the Gregorian calendar beyond those of the library, as fromGregorian refuses them.
  const beyond = [
    ['-4800-02-29', 'ERR_CE_RANGE'],
    ['-99999999999999999999-01-01', 'ERR_CE_RANGE'],
    ['+5568401-10-30', 'ERR_CYCLE_RANGE'],
    ['+5568401-10-30T00:00Z', 'ERR_CYCLE_RANGE'],
    ['+100000400-02-29', 'ERR_CYCLE_RANGE'],
    ['+99999999999999999999-01-01', 'ERR_CYCLE_RANGE'],
  ];
  for (const [text, code] of beyond) {
    assert.throws(() => parseGregorian(text), { name: 'ZunError', code, status: status[code] }, text);
  }
  for (const value of [20010124, null, undefined, new String('2001-01-24'), '2001-01-24\0', new Date()]) {
    assert.throws(() => parseGregorian(value), TypeError, show(value));
  }
});

test('the ISO 8601 dates and date-times of the table read as it says', () => {
  const diff = differences();
  // The library's days: from 1 March -4800 to the last day of cycle 3300.
  const first = [-4800, 3, 1];
  const last = [5568401, 10, 29];
  const before = ({ year, month, day }, [y, m, d]) => year - y || month - m || day - d;
  const table = readTable(process.env.ZUN_DATETIMES);
  for (const row of table) {
    const call = `line ${row.line}: parseGregorian(${show(row.text)})`;
    let got;
    try {
      got = { code: 'ERR_NONE', value: toGregorian(parseGregorian(row.text)) };
    } catch (error) {
      if (error instanceof RangeError) got = { code: 'RangeError' };
      else if (error instanceof ZunError) got = { code: error.code };
      else throw error;
    }
    let want = { code: 'ERR_NONE', value: row.date };
    if (row.date === undefined) want = { code: 'RangeError' };
    else if (before(row.date, first) < 0) want = { code: 'ERR_CE_RANGE' };
    else if (before(row.date, last) > 0) want = { code: 'ERR_CYCLE_RANGE' };
    diff.check(show(got) === show(want), () => `${call} = ${show(got)}, expected ${show(want)}`);
  }
  diff.done();
  assert.ok(table.some((row) => row.date === undefined) && table.some((row) => row.text.includes('T')));
});

// Runs fn with the process's local time zone set to zone (Node reads TZ anew
// when it is set).
function inZone(zone, fn) {
  const before = process.env.TZ;
  process.env.TZ = zone;
  try {
    return fn();
  } finally {
    if (before === undefined) delete process.env.TZ;
    else process.env.TZ = before;
  }
}

test('fromDate takes the local calendar date of a Date, or its UTC one, in time zones on either side of UTC', () => {
  const next = fromJdn(2451935);
  const previous = fromJdn(2451933);
  // [zone, the instant, its local date, its UTC date]
  const cases = [
    ['Asia/Tokyo', '2001-01-24T20:00:00Z', next, D], // UTC+9
    ['Asia/Tokyo', '2001-01-24T14:59:59.999Z', D, D],
    ['America/Los_Angeles', '2001-01-24T07:59:59Z', previous, D], // UTC-8 in January
    ['America/Los_Angeles', '2001-01-24T08:00:00Z', D, D],
    ['Pacific/Kiritimati', '2001-01-24T09:59:59.999Z', D, D], // UTC+14
    ['Pacific/Kiritimati', '2001-01-24T10:00:00Z', next, D],
    ['UTC', '2001-01-24T23:59:59.999Z', D, D],
  ];
  for (const [zone, instant, local, utc] of cases) {
    inZone(zone, () => {
      const date = new Date(instant);
      assertDate(fromDate(date), local, `${zone} ${instant}`);
      assertDate(fromDate(date, {}), local, `${zone} ${instant}`);
      assertDate(fromDate(date, { utc: false }), local, `${zone} ${instant}`);
      assertDate(fromDate(date, { utc: true }), utc, `${zone} ${instant}`);
    });
  }
  // A Date of another realm, and a subclass whose getters say otherwise: the
  // calendar date of the time a Date holds.
  assertDate(fromDate(runInNewContext('new Date(Date.UTC(2001, 0, 24, 12))'), { utc: true }), D);
  class Shifted extends Date {
    getUTCDate() { return 1; }
  }
  assertDate(fromDate(new Shifted(Date.UTC(2001, 0, 24, 12)), { utc: true }), D);
  // The ends of a Date's range, and the first day with a Gregorian date.
  assert.deepEqual(toGregorian(fromDate(new Date(8.64e15), { utc: true })), { year: 275760, month: 9, day: 13 });
  assert.throws(() => fromDate(new Date(-8.64e15), { utc: true }), { name: 'ZunError', code: 'ERR_CE_RANGE' });
  const firstDay = Date.UTC(-4800, 2, 1);
  assert.deepEqual(fromDate(new Date(firstDay), { utc: true }), fromJdn(bounds.FIRST_CE_JDN));
  assert.throws(() => fromDate(new Date(firstDay - 1), { utc: true }), { code: 'ERR_CE_RANGE' });
});

test('today is the local date of the clock, or the UTC one, as the language writes them', () => {
  // Kiritimati (UTC+14) is always one or two days ahead of Pago Pago (UTC-11).
  const ahead = inZone('Pacific/Kiritimati', () => toJdn(today()));
  const behind = inZone('Pacific/Pago_Pago', () => toJdn(today()));
  const utc = toJdn(today({ utc: true }));
  assert.ok(ahead - behind >= 1 && ahead - behind <= 2 && behind <= utc && utc <= ahead, `${behind} ${utc} ${ahead}`);
  // The date that Intl writes for the zone, read before and after (midnight
  // may pass between).
  const written = (zone) => {
    const parts = Object.fromEntries(new Intl.DateTimeFormat('en-US', {
      timeZone: zone, year: 'numeric', month: '2-digit', day: '2-digit',
    }).formatToParts(new Date()).map(({ type, value }) => [type, value]));
    return parseGregorian(`${parts.year}-${parts.month}-${parts.day}`);
  };
  for (const zone of ['Pacific/Kiritimati', 'Pacific/Pago_Pago', 'UTC']) {
    inZone(zone, () => {
      const was = written(zone);
      const got = today();
      const is = written(zone);
      assert.ok([show(was), show(is)].includes(show(got)), `${zone}: ${show(got)}`);
    });
  }
});

test('a value that is no Date is a TypeError, an Invalid Date a RangeError; fromGregorian points a Date to fromDate', () => {
  const date = new Date(Date.UTC(2001, 0, 24, 12));
  const cases = [
    [TypeError, () => fromDate('2001-01-24'), /^zun: the date must be a Date, got the string "2001-01-24": use parseGregorian\(text\)/],
    [TypeError, () => fromDate(Date.now()), /must be a Date, got the number/],
    [TypeError, () => fromDate({ getTime: () => 0 }), /must be a Date, got an object$/],
    [TypeError, () => fromDate(Object.create(Date.prototype)), /must be a Date/],
    [TypeError, () => fromDate(D), /must be a Date/],
    [TypeError, () => fromDate(), /got undefined/],
    [TypeError, () => fromDate(date, null), /options must be an object, got null/],
    [TypeError, () => fromDate(date, 'utc'), /options must be an object/],
    [TypeError, () => fromDate(date, { utc: 1 }), /^zun: options\.utc must be true or false, got the number 1$/],
    [TypeError, () => today({ utc: 'yes' }), /options\.utc/],
    [RangeError, () => fromDate(new Date(NaN)), /Invalid Date/],
    [RangeError, () => fromDate(new Date('2001-02-30x')), /Invalid Date/],
    [TypeError, () => fromGregorian(date),
      /^zun: fromGregorian takes a Gregorian date \{ year, month, day \}, got a Date: use fromDate\(date\) for its local calendar date, or fromDate\(date, \{ utc: true \}\)/],
    [TypeError, () => fromGregorian(runInNewContext('new Date()')), /got a Date: use fromDate/],
    [TypeError, () => fromGregorian('2001-01-24'), /got the string "2001-01-24": use parseGregorian\(text\)/],
  ];
  for (const [kind, fn, message] of cases) {
    assert.throws(fn, (error) => error.constructor === kind && message.test(error.message), `${fn}`);
  }
  // A Date with Gregorian fields of its own is a Gregorian date.
  assertDate(fromGregorian(Object.assign(new Date(0), { year: 2001, month: 1, day: 24 })), D);
});
