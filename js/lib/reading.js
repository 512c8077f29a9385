// Reading a date text: strictly by default (the form [-]cycle-year-month-day
// or year-month-day, judged by zun_check_text_form of zun_parse.h right after
// the library's zdate_str_to_zdate, in the same call of the module), as the
// library alone reads it where the caller asks, or by a pattern (zun_parse).
// A refusal by a pattern says what zun_parse_describe says, one of the
// library what zdate_describe says of the record read; a refused text that is
// a Gregorian date or date-time gets zun_gregorian_hint's words after them. All
// of it is compiled into the module (js/wasm/parse_export.c).
import { checkText, describe, MAX_TEXT_LENGTH, quoteText } from './arguments.js';
import {
  ERROR, FORMATTED, FORMATTED_SIZE, heap, PATTERN, putPattern, putText, readFormatted, RECORD, refused, TEXT, wasm,
} from './engine.js';
import { formatErrors, ZunError } from './errors.js';
import { readDate } from './value.js';

const STRICT = 1;
const LENIENT = 0;

// The failures of a pattern itself: the text was not read, so it gets no
// hint.
const PATTERN_FAILURES = new Set([
  formatErrors.ERR_PATTERN_DIRECTIVE, formatErrors.ERR_PATTERN_LONE_PERCENT, formatErrors.ERR_PATTERN_LENGTH,
  formatErrors.ERR_PATTERN_INCOMPLETE,
]);

// The error of a text refused (the text at TEXT), with, for a text that reads
// as a Gregorian date, "; " and the hint after its words ("2026-12-25 reads as
// a Gregorian date: use parseGregorian(text)").
function withHint(error) {
  if (!PATTERN_FAILURES.has(error.status)) {
    const length = wasm.zun_wasm_gregorian_hint(FORMATTED, FORMATTED_SIZE, TEXT);
    if (length > 0) error.message += `; ${readFormatted(length)}`;
  }
  return error;
}

// The text at TEXT read by the pattern, or the refusal with the words of
// zun_parse_describe.
function readByPattern(pattern) {
  putPattern(pattern);
  if (wasm.zun_wasm_parse(TEXT, PATTERN, RECORD) !== 1) {
    const error = new ZunError(heap[ERROR]);
    error.message = readFormatted(wasm.zun_wasm_parse_describe(FORMATTED, FORMATTED_SIZE, TEXT, PATTERN));
    throw withHint(error);
  }
  return readDate();
}

// STRICT or LENIENT, from the options of parse. A String object or an array
// is no options object: taken as one, it would read strictly whatever it
// holds.
function strictness(options) {
  if (typeof options !== 'object' || options === null || options instanceof String || Array.isArray(options)) {
    throw new TypeError(`zun: the second argument of parse must be a pattern (a string) or options (an object), got ${
      describe(options)}`);
  }
  const { strict } = options;
  if (strict === undefined || strict === true) return STRICT;
  if (strict === false) return LENIENT;
  throw new TypeError(`zun: options.strict must be true or false, got ${describe(strict)}`);
}

/**
 * Reads a date text: "5-540-1-1" (cycle-year-month-day), "540-1-1" (in cycle
 * 5) or "-5-540-1-1" (a negative cycle), decimal digits only (leading zeros
 * allowed), nothing before, between or after; `{ strict: false }` reads it as
 * the library does, which takes "540-1-1x" for 5-540-1-1. With a pattern of
 * `format`'s directives, the text is read by it: parse("1 Astarte 540",
 * "%-d %B %Y"). The text goes to the engine as UTF-8.
 */
export function parse(value, how, extra) {
  // A text that is no string, or too long, is refused here, a NUL first
  // (checkText); putText refuses a NUL in any other.
  if (typeof value !== 'string' || value.length > MAX_TEXT_LENGTH) {
    checkText(value, 'the date text');
    throw new RangeError(`zun: the date text must have at most ${MAX_TEXT_LENGTH} characters, ` +
      `got ${value.length}: ${quoteText(value)}`);
  }
  putText(value, 'the date text');
  // The library's reading and, strictly, the form of the text: one call of
  // the module.
  let strict = STRICT;
  if (how !== undefined) {
    if (extra !== undefined) {
      throw new TypeError('zun: parse takes a pattern or options, not both: a text read by a pattern must match ' +
        'it whole');
    }
    if (typeof how === 'string') return readByPattern(how);
    strict = strictness(how);
  }
  // A refusal of the library is said of the record read (refused), one of
  // the strict form by its status's words.
  if (wasm.zun_wasm_read_date_text(TEXT, RECORD, strict) !== 1) throw withHint(refused());
  return readDate();
}
