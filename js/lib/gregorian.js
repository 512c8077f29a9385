// Proleptic Gregorian dates to zun dates: the JDN and the month lengths of
// zun_gregorian.h and the ISO 8601 reader of zun_text.h, compiled into the
// module (js/wasm/gregorian_export.c), then the library's jdn_to_zdate.
import { checkText, int32, MAX_TEXT_LENGTH, quoteText, record } from './arguments.js';
import { fromJdn } from './dates.js';
import { CE_DAY, CE_MONTH, CE_YEAR, heap, putText, TEXT, wasm } from './engine.js';
import { status, ZunError } from './errors.js';
import { bounds } from './header.js';

// The zun date of a Gregorian day's JDN, for the days that toJdn and
// toGregorian take back: from 1 March -4800 to the last day of cycle 3300.
function dayOf(jdn) {
  if (jdn < bounds.FIRST_CE_JDN) throw new ZunError(status.ERR_CE_RANGE);
  // Later days, 32-bit JDNs or not, fall in cycles 3301 and on.
  if (jdn > bounds.MAX_JDN) throw new ZunError(status.ERR_CYCLE_RANGE);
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
  record(date, 'the Gregorian date');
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
 * "-4800-03-01", "+10000-01-01"), read strictly as every host reads it; the
 * same days as fromGregorian. A text in another form is a RangeError.
 */
export function parseGregorian(value) {
  // A longer text is refused before it reaches the memory: only a date with
  // thousands of zeros before its year is so long. putText refuses a NUL.
  if (typeof value === 'string' && value.length <= MAX_TEXT_LENGTH) {
    putText(value, 'the Gregorian date text');
    if (wasm.zun_wasm_read_iso_date(TEXT, CE_YEAR, CE_MONTH, CE_DAY) === 1) {
      return dayOf(wasm.zun_wasm_gregorian_to_jdn(heap[CE_YEAR >> 2], heap[CE_MONTH >> 2], heap[CE_DAY >> 2]));
    }
  } else {
    checkText(value, 'the Gregorian date text');
  }
  throw new RangeError(`zun: ${quoteText(value)} is not a Gregorian date written year-month-day`);
}
