// A date written by a pattern: zun_format of zun_format.h, compiled into the
// module as zun_wasm_format (js/wasm/format_export.c).
import { checkText } from './arguments.js';
import { encodeText, FORMATTED, PATTERN, patternText, putDate, readFormatted, RECORD, wasm } from './engine.js';
import { formatErrors, ZunError } from './errors.js';
import { FORMAT_MAX_PATTERN, FORMAT_MAX_TEXT } from './header.js';

// The pattern whose UTF-8 is at PATTERN: a call with the same string again
// (a program formats many dates with one pattern) neither checks nor copies
// it. Only a pattern that passed the checks is kept; no other call writes there.
let lastPattern = null;

/**
 * The date written by a pattern, with the directives of every zun host
 * (zun_format.h): "%-d %B %Y" gives "1 Astarte 540", "%A" the weekday, "%i"
 * the Gregorian date in ISO 8601. Bytes of the pattern other than directives
 * are kept as they are; the pattern goes to the formatter as UTF-8.
 */
export function format(date, pattern) {
  putDate(date);
  if (pattern !== lastPattern) {
    checkText(pattern, 'the pattern');
    // More UTF-16 units than the longest pattern has bytes: more bytes too.
    if (pattern.length > FORMAT_MAX_PATTERN) throw new ZunError(formatErrors.ERR_PATTERN_LENGTH);
    encodeText(pattern, patternText);
    lastPattern = pattern;
  }
  const length = wasm.zun_wasm_format(FORMATTED, FORMAT_MAX_TEXT + 1, PATTERN, RECORD);
  if (length < 0) throw new ZunError(-length);
  return readFormatted(length);
}
