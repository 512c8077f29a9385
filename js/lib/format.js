// A date written by a pattern: zun_format of zun_format.h, compiled into the
// module as zun_wasm_format (js/wasm/format_export.c); a bad pattern's message
// is zun_format_describe_pattern's, as every host says it.
import {
  CE_DAY, CE_MONTH, CE_YEAR, ERROR, FORMATTED, FORMATTED_SIZE, heap, PATTERN, putDate, putPattern, readFormatted,
  RECORD, refused, wasm,
} from './engine.js';
import { ZunError } from './errors.js';

// The error of a failure of zun_format: a bad pattern says what is wrong with
// it and where ("unknown directive %H at byte 9"); a date refused, or one
// before 1 March -4800 written with a Gregorian directive, is said as
// toGregorian says it, of the record that zdate_to_ce_date judges as the
// formatter did (its status, and the JDN of a day before the Gregorian dates).
function refusal(failure) {
  const length = wasm.zun_wasm_describe_pattern(FORMATTED, FORMATTED_SIZE, PATTERN);
  if (length === 0) {
    wasm.zdate_to_ce_date(RECORD, CE_YEAR, CE_MONTH, CE_DAY);
    if (heap[ERROR] === failure) return refused();
  }
  const error = new ZunError(failure);
  if (length > 0) error.message = readFormatted(length);
  return error;
}

/**
 * The date written by a pattern, with the directives of every zun host
 * (zun_format.h): "%-d %B %Y" gives "1 Astarte 540", "%A" the weekday, "%i"
 * the Gregorian date in ISO 8601. Bytes of the pattern other than directives
 * are kept as they are; the pattern goes to the formatter as UTF-8, and is
 * kept in the module's memory while the next call brings the same string.
 */
export function format(date, pattern) {
  putDate(date);
  putPattern(pattern);
  const length = wasm.zun_wasm_format(FORMATTED, FORMATTED_SIZE, PATTERN, RECORD);
  if (length < 0) throw refusal(-length);
  return readFormatted(length);
}
