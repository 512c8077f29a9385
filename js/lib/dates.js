// Dates, Julian Day Numbers and Gregorian dates: five of the six functions of
// the library, one call each (the sixth, the reading of a date text, is
// parse of reading.js).
import { int32, record } from './arguments.js';
import { CE_DAY, CE_MONTH, CE_YEAR, check, heap, JDN, MONTH, putDate, RECORD, refused, wasm, YEAR } from './engine.js';
import { readDate } from './value.js';

/** The Julian Day Number of a date of cycles -3300 to 3300. */
export function toJdn(date) {
  putDate(date);
  wasm.zdate_to_jdn(RECORD);
  check();
  return heap[JDN];
}

/** The zun date of any 32-bit Julian Day Number. */
export function fromJdn(jdn) {
  heap[JDN] = int32(jdn, 'the JDN');
  wasm.jdn_to_zdate(RECORD);
  return readDate();
}

/** The proleptic Gregorian date of a zun date, in astronomical years (year 0 is 1 BC). */
export function toGregorian(date) {
  putDate(date);
  wasm.zdate_to_ce_date(RECORD, CE_YEAR, CE_MONTH, CE_DAY);
  check();
  return { year: heap[CE_YEAR >> 2], month: heap[CE_MONTH >> 2], day: heap[CE_DAY >> 2] };
}

/** The number of days of the date's month; reads only `year` and `month`. */
export function monthLength(date) {
  record(date, 'the date');
  const year = int32(date.year, 'date.year');
  const month = int32(date.month, 'date.month');
  heap[YEAR] = year;
  heap[MONTH] = month;
  const length = wasm.zmonth_length(RECORD);
  if (length === 0) throw refused();
  return length;
}

/** Whether a year of the cycle has 13 months; false for a year outside 1 to 1689. */
export function isLongYear(year) {
  return wasm.is_long_zun_year(int32(year, 'the year')) === 1;
}
