// Proleptic Gregorian dates to zun dates: the JDN and the month lengths of
// zun_gregorian.h and the ISO 8601 date-time reader of zun_text.h, compiled
// into the module (js/wasm/gregorian_export.c), then the library's
// jdn_to_zdate; and the calendar date of the language's own Date, local or
// UTC, and today's.
import { checkText, describe, int32, MAX_TEXT_LENGTH, quoteText, record } from './arguments.js';
import { fromJdn } from './dates.js';
import { CE_DAY, CE_MONTH, CE_YEAR, ERROR, heap, JDN, putText, RECORD, refused, TEXT, wasm } from './engine.js';
import { status, ZunError } from './errors.js';
import { bounds } from './header.js';

const {
  getTime, getFullYear, getMonth, getDate, getUTCFullYear, getUTCMonth, getUTCDate,
} = Date.prototype;

// The time value of a Date, or undefined for any other value: Date's own
// methods read the time of any Date, of whatever realm (an iframe's, a vm
// context's), and refuse every other object.
function timeOf(value) {
  try {
    return getTime.call(value);
  } catch {
    return undefined;
  }
}

// The refusal of a Gregorian day outside the days that toJdn and toGregorian
// take back, said as they say it of its record where its JDN is a 32-bit one:
// a day before 1 March -4800 by its JDN ("JDN -32045 is before the first
// Gregorian date, ..."), a later day than the last of cycle 3300 by its date,
// which zdate_to_jdn refuses ("cycle 3301 is outside -3300 to 3300"). No
// record holds a JDN beyond 32 bits: the status's own words.
function outside(jdn, statusValue) {
  if ((jdn | 0) !== jdn) return new ZunError(statusValue);
  heap[JDN] = jdn;
  if (statusValue === status.ERR_CE_RANGE) {
    heap[ERROR] = statusValue;
  } else {
    wasm.jdn_to_zdate(RECORD);
    wasm.zdate_to_jdn(RECORD);
  }
  return refused();
}

// The zun date of a Gregorian day's JDN, for the days that toJdn and
// toGregorian take back: from 1 March -4800 to the last day of cycle 3300.
function dayOf(jdn) {
  if (jdn < bounds.FIRST_CE_JDN) throw outside(jdn, status.ERR_CE_RANGE);
  // Later days, 32-bit JDNs or not, fall in cycles 3301 and on.
  if (jdn > bounds.MAX_JDN) throw outside(jdn, status.ERR_CYCLE_RANGE);
  return fromJdn(jdn);
}

/**
 * The zun date of a proleptic Gregorian date (astronomical years), from 1 March
 * -4800 to +5568401-10-29, the days that toJdn and toGregorian take back. A day
 * that the Gregorian calendar lacks (30 February) is a RangeError; a day before
 * 1 March of year -4800 is a ZunError ERR_CE_RANGE, a day after the last of
 * cycle 3300 a ZunError ERR_CYCLE_RANGE.
 */
export function fromGregorian(date) {
  if (typeof date === 'string') {
    throw new TypeError(`zun: the Gregorian date must be an object { year, month, day }, got ${describe(date)}: ` +
      'use parseGregorian(text) for a text');
  }
  record(date, 'the Gregorian date');
  // A Date has no year: said before its fields are read.
  if (typeof date.year !== 'number' && timeOf(date) !== undefined) {
    throw new TypeError('zun: fromGregorian takes a Gregorian date { year, month, day }, got a Date: use ' +
      'fromDate(date) for its local calendar date, or fromDate(date, { utc: true }) for its UTC one');
  }
  const year = int32(date.year, 'date.year');
  const month = int32(date.month, 'date.month');
  const day = int32(date.day, 'date.day');
  const days = wasm.zun_wasm_gregorian_month_length(year, month);
  if (days === 0) throw new RangeError(`zun: the Gregorian month must be 1 to 12, got ${month}`);
  if (day < 1 || day > days) throw new RangeError(`zun: month ${month} of Gregorian year ${year} has days 1 to ${days}, got ${day}`);
  return dayOf(wasm.zun_wasm_gregorian_to_jdn(year, month, day));
}

/**
 * The zun date of a Gregorian date written in ISO 8601 form ("2001-01-24",
 * "-4800-03-01", "+10000-01-01"), or of the calendar date of an ISO 8601
 * date-time ("2026-12-25T10:00:00Z", "2026-12-25 10:00:00.5+01:00": the date
 * written, which neither the time nor the offset moves), read strictly as
 * every host reads it; the same days as fromGregorian. A text in another form
 * is a RangeError.
 */
export function parseGregorian(value) {
  // A longer text is refused before it reaches the memory: only a date with
  // thousands of zeros before its year is so long. putText refuses a NUL.
  if (typeof value === 'string' && value.length <= MAX_TEXT_LENGTH) {
    putText(value, 'the Gregorian date text');
    if (wasm.zun_wasm_read_iso_date_time(TEXT, CE_YEAR, CE_MONTH, CE_DAY) === 1) {
      return dayOf(wasm.zun_wasm_gregorian_to_jdn(heap[CE_YEAR >> 2], heap[CE_MONTH >> 2], heap[CE_DAY >> 2]));
    }
  } else {
    checkText(value, 'the Gregorian date text');
  }
  throw new RangeError(`zun: ${quoteText(value)} is not a Gregorian date written year-month-day`);
}

// options.utc: false (the default) for the Date's local calendar date, true
// for its UTC one.
function readsUtc(options) {
  if (options === undefined) return false;
  record(options, 'the options');
  const { utc } = options;
  if (utc === undefined || utc === false) return false;
  if (utc === true) return true;
  throw new TypeError(`zun: options.utc must be true or false, got ${describe(utc)}`);
}

/**
 * The zun date of a Date's calendar date: by default the local one, as
 * getFullYear, getMonth and getDate give it (the time zone of the machine, or
 * of the browser); with `{ utc: true }` the UTC one, as getUTCDate gives it.
 * Dates before 1 March -4800 are a ZunError ERR_CE_RANGE; an Invalid Date a
 * RangeError.
 */
export function fromDate(date, options) {
  const time = timeOf(date);
  if (time === undefined) {
    throw new TypeError(`zun: the date must be a Date, got ${describe(date)}${typeof date === 'string'
      ? ': use parseGregorian(text) for a text' : ''}`);
  }
  const utc = readsUtc(options);
  if (Number.isNaN(time)) throw new RangeError('zun: the date is an Invalid Date (its time is NaN)');
  const jdn = utc
    ? wasm.zun_wasm_gregorian_to_jdn(getUTCFullYear.call(date), getUTCMonth.call(date) + 1, getUTCDate.call(date))
    : wasm.zun_wasm_gregorian_to_jdn(getFullYear.call(date), getMonth.call(date) + 1, getDate.call(date));
  return dayOf(jdn);
}

/**
 * Today's zun date: the local calendar date of the clock, as `new Date()`'s
 * getDate gives it; with `{ utc: true }` the UTC one.
 */
export function today(options) {
  return fromDate(new Date(), options);
}
