// Calendar arithmetic: days, months and years added to a date, the whole months
// and years between two dates (the library's zdate_add_* and zdate_*_between),
// the weekday and day of the year (zun.h's zun_weekday and zun_day_of_year),
// and the first and last days of a date's month and year. Every answer comes
// from the module: the package counts nothing itself.
import { int32, record, word } from './arguments.js';
import {
  check, COUNT, DAY, ERROR, FROM, heap, JDN, MONTH, O, OTHER, putDate, R, RECORD, refused, TO, VALID, wasm, YEAR,
} from './engine.js';
import { ZunError } from './errors.js';
import { readDate } from './value.js';

// zdate_add_*: 1 when the date kept its month and day, 2 when it was moved to
// fit its month, 0 when refused.
const MOVED = 2;
const REFUSED = 0;

// options.overflow, as the language's own dates name it: 'constrain' (the
// default) takes the date moved to fit, 'reject' refuses it.
function rejects(options) {
  if (options === undefined) return false;
  record(options, 'the options');
  const { overflow } = options;
  return overflow !== undefined && word(overflow, 'options.overflow', ['constrain', 'reject']) === 'reject';
}

// A date moved by `add` (a zdate_add_* of the module). A date refused is said
// as toJdn says it. Moved beyond the cycles, the record still holds the date
// it started from, which the library takes: the status's own words, as no
// record names the date beyond. Moved to fit and rejected, the error is the
// refusal of the date that the count reached before it was moved, as toJdn
// would give it: the month reached (by years, the date's own month) with the
// date's own day.
function move(add, date, count, name, options, keepsMonth) {
  putDate(date);
  const n = int32(count, name);
  const reject = rejects(options);
  const month = heap[MONTH];
  const day = heap[DAY];
  const result = add(RECORD, n);
  if (result === REFUSED) {
    const statusValue = heap[ERROR];
    wasm.zdate_to_jdn(RECORD);
    if (heap[VALID] === 1) throw new ZunError(statusValue);
    throw refused();
  }
  if (result === MOVED && reject) {
    if (keepsMonth) heap[MONTH] = month;
    heap[DAY] = day;
    wasm.zdate_to_jdn(RECORD);
    throw refused();
  }
  return readDate();
}

/** The date `days` days after the date (before it for a negative count). */
export function addDays(date, days) {
  return move(wasm.zdate_add_days, date, days, 'days', undefined, false);
}

/**
 * The date `months` months after the date, counted along the calendar (13 in
 * a long year); a day past the end of the month reached becomes its last day,
 * or, with `{ overflow: 'reject' }`, is a ZunError ERR_DAY_RANGE.
 */
export function addMonths(date, months, options) {
  return move(wasm.zdate_add_months, date, months, 'months', options, false);
}

/**
 * The date `years` years after the date; month 13 of a year without one
 * becomes month 12, and a day past the end of the month reached its last day,
 * or, with `{ overflow: 'reject' }`, a ZunError ERR_NO_MONTH_13 or ERR_DAY_RANGE.
 */
export function addYears(date, years, options) {
  return move(wasm.zdate_add_years, date, years, 'years', options, true);
}

// A count of whole months or years by `count` (a zdate_*_between of the
// module), which judges `from` first, then `to`.
function between(count, from, to) {
  putDate(from, R, FROM);
  putDate(to, O, TO);
  if (count(RECORD, OTHER, COUNT) === REFUSED) {
    check(R);
    check(O);
  }
  return heap[COUNT >> 2];
}

/** The whole months from `from` to `to`: negative when `to` comes first. */
export function monthsBetween(from, to) {
  return between(wasm.zdate_months_between, from, to);
}

/** The whole years from `from` to `to`: negative when `to` comes first. */
export function yearsBetween(from, to) {
  return between(wasm.zdate_years_between, from, to);
}

// Judges the date as toJdn does, leaving it in the record with its JDN.
function judge(date) {
  putDate(date);
  wasm.zdate_to_jdn(RECORD);
  check();
}

/** The ISO weekday of the date: 1 (Monday) to 7 (Sunday). */
export function weekday(date) {
  judge(date);
  return wasm.zun_wasm_weekday(heap[JDN]);
}

/** The day of its year of the date, from 1. */
export function dayOfYear(date) {
  judge(date);
  return wasm.zun_wasm_day_of_year(RECORD);
}

const UNITS = ['month', 'year'];

// Judges the date as toJdn does and reads the unit: true for 'year'.
function judgeIn(date, unit) {
  putDate(date);
  const year = word(unit, 'the unit', UNITS) === 'year';
  wasm.zdate_to_jdn(RECORD);
  check();
  return year;
}

/** The first day of the date's month or year. */
export function startOf(date, unit) {
  if (judgeIn(date, unit)) heap[MONTH] = 1;
  heap[DAY] = 1;
  return readDate();
}

/** The last day of the date's month or year. */
export function endOf(date, unit) {
  if (judgeIn(date, unit)) heap[MONTH] = wasm.zun_wasm_months_in_year(heap[YEAR]);
  heap[DAY] = wasm.zmonth_length(RECORD);
  return readDate();
}
