// zun.wasm, the library's engine compiled to WebAssembly, and the part of its
// memory that the package uses.
//
// The module is instantiated once, at import (wasm.js), so every function of
// the package is synchronous. Its memory holds two date records, the text
// being read, the pattern, and the text being written (a date by a pattern,
// a date text, or the words of a refusal); the functions use them one call at
// a time, which JavaScript's single thread guarantees. The memory has room
// for the longest text taken (MAX_TEXT_LENGTH) from import on and never grows
// after. A call costs little more than the engine's own work: the views of
// the memory are made once, and the checks of the arguments take one
// comparison for a good value.
import { checkText, int32, MAX_TEXT_LENGTH, record } from './arguments.js';
import { formatErrors, ZunError } from './errors.js';
import { FORMAT_MAX_PATTERN, FORMAT_MAX_TEXT, STATUS_LIST } from './header.js';
import { instance } from './wasm.js';

/** The module's exports: the library's functions and the wrappers of js/wasm/. */
export const wasm = instance.exports;
const memory = wasm.memory;

// Memory from __heap_base up is free: the record (eight int32), the three
// Gregorian outputs, a second record and a count (the two dates and the
// result of a count of months or years between them), the text that format
// writes (every text a pattern gives, and its NUL; also a date text, at most
// ZUN_DATE_TEXT_SIZE bytes, and the words of a refusal, at most
// ZUN_MESSAGE_SIZE), the pattern of the last format or parse (as UTF-8 with
// its NUL: kept there while the next call brings the same pattern), then the
// text read with its terminating NUL: room for the longest text taken,
// reserved at load, so that no call grows the memory.
export const RECORD = (wasm.__heap_base.value + 7) & ~7;
export const CE_YEAR = RECORD + 32;
export const CE_MONTH = CE_YEAR + 4;
export const CE_DAY = CE_MONTH + 4;
export const OTHER = CE_DAY + 4;
export const COUNT = OTHER + 32;
export const FORMATTED = COUNT + 4;
/** The room at FORMATTED, in bytes with the NUL. */
export const FORMATTED_SIZE = FORMAT_MAX_TEXT + 1;
export const PATTERN = FORMATTED + FORMATTED_SIZE;
// UTF-8 takes at most three bytes for one UTF-16 unit.
const PATTERN_BYTES = 3 * FORMAT_MAX_PATTERN + 1;
export const TEXT = PATTERN + PATTERN_BYTES;
const PAGE = 65536;

// The fields of a record as indexes in an Int32Array of the memory: those of
// the record at RECORD, and R or O (the record at OTHER) plus a field's place.
export const R = RECORD >> 2;
export const O = OTHER >> 2;
export const CYCLE = R, YEAR = R + 1, MONTH = R + 2, DAY = R + 3;
export const VALID = R + 4, ERROR = R + 5, JDN = R + 7;
export const VALID_AT = 4, ERROR_AT = 5;

const TEXT_BYTES = 3 * MAX_TEXT_LENGTH + 1;
// The memory grows here, at load, if ever (the engine allocates nothing), so
// the views made below stay valid: reading memory.buffer on every call would
// cost more than the conversion.
const short = TEXT + TEXT_BYTES - memory.buffer.byteLength;
if (short > 0) memory.grow(Math.ceil(short / PAGE));
/** The memory as int32: `heap[JDN]` is the record's JDN. */
export const heap = new Int32Array(memory.buffer);
const text = new Uint8Array(memory.buffer, TEXT, TEXT_BYTES);
const patternText = new Uint8Array(memory.buffer, PATTERN, PATTERN_BYTES);
const formatted = new Uint8Array(memory.buffer, FORMATTED, FORMATTED_SIZE);

// The names of a date and of its fields in a message, made once: a message
// is only written for a bad value.
const fieldNames = (what, field) => Object.freeze({
  what, cycle: `${field}.cycle`, year: `${field}.year`, month: `${field}.month`, day: `${field}.day`,
});
export const DATE = fieldNames('the date', 'date');
export const FROM = fieldNames('from', 'from');
export const TO = fieldNames('to', 'to');

/**
 * Writes a zun date into the record at index `at` (RECORD's by default); every
 * field is checked before any is written. `names` (DATE, FROM or TO) names the
 * date and its fields in a message.
 */
export function putDate(date, at = R, names = DATE) {
  record(date, names.what);
  const cycle = int32(date.cycle, names.cycle);
  const year = int32(date.year, names.year);
  const month = int32(date.month, names.month);
  const day = int32(date.day, names.day);
  heap[at] = cycle;
  heap[at + 1] = year;
  heap[at + 2] = month;
  heap[at + 3] = day;
}

// The statuses of zun.h's list: those that zdate_describe words from a
// record. The formatter's and the pattern reader's failures have their own.
const DESCRIBED = new Set(STATUS_LIST.map(([value]) => value));

/**
 * The ZunError of the record at index `at` (RECORD's by default), refused by
 * the library: its status, in the words of zdate_describe, which every host
 * gives ("day 31 is outside 1 to 30, the days of month 1 of year 540"),
 * written from the record's error and fields (its JDN for ERR_CE_RANGE).
 */
export function refused(at = R) {
  const statusValue = heap[at + ERROR_AT];
  const error = new ZunError(statusValue);
  if (DESCRIBED.has(statusValue)) error.message = readFormatted(wasm.zdate_describe(FORMATTED, FORMATTED_SIZE, at << 2));
  return error;
}

/** Throws the refusal of the record at index `at` unless the last call accepted its date. */
export function check(at = R) {
  if (heap[at + VALID_AT] !== 1) throw refused(at);
}

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// The longest text copied unit by unit: a charCodeAt costs about 2 ns, a call
// of encodeInto about 45 ns whatever the length up to thousands of units.
const COPIED_UNITS = 24;

// Writes a string for the engine as UTF-8 into `bytes`, with a NUL after it.
// The caller has checked the string (checkText) and that the view has room
// for three bytes a UTF-16 unit.
function encodeText(value, bytes) {
  bytes[encoder.encodeInto(value, bytes).written] = 0;
}

// A text that putText does not copy itself: a long one, or one that holds a
// NUL (refused as checkText refuses it) or a unit beyond ASCII.
function putOther(value, name) {
  checkText(value, name);
  encodeText(value, text);
}

/**
 * Writes a string for the engine at TEXT, as UTF-8 with a NUL after it; a
 * string that holds a NUL is a TypeError, as checkText has it, with `name`
 * naming the string. The caller has checked that it is a string of at most
 * MAX_TEXT_LENGTH units. A short ASCII text, as a date text is, is copied
 * unit by unit, which costs a fraction of an encoder's call.
 */
export function putText(value, name) {
  const length = value.length;
  if (length > COPIED_UNITS) return putOther(value, name);
  for (let i = 0; i < length; ++i) {
    const unit = value.charCodeAt(i);
    // One comparison: 0 wraps around to the top, as units beyond 0x7f do.
    if (unit - 1 >>> 0 >= 0x7f) return putOther(value, name);
    text[i] = unit;
  }
  text[length] = 0;
}

// The pattern whose UTF-8 is at PATTERN: a call with the same string again
// (a program formats or reads many dates with one pattern) neither checks nor
// copies it. Only a pattern that passed the checks is kept; no other call
// writes there.
let lastPattern = null;

/**
 * Writes a pattern for the engine at PATTERN, as UTF-8 with a NUL after it,
 * unless the same string is there already. A pattern that is no string or
 * holds a NUL is a TypeError (checkText); one of more UTF-16 units than a
 * pattern may have bytes has more bytes too: a ZunError ERR_PATTERN_LENGTH,
 * refused before it is copied.
 */
export function putPattern(pattern) {
  if (pattern === lastPattern) return;
  checkText(pattern, 'the pattern');
  if (pattern.length > FORMAT_MAX_PATTERN) throw new ZunError(formatErrors.ERR_PATTERN_LENGTH);
  encodeText(pattern, patternText);
  lastPattern = pattern;
}

// The longest result read as one string of its bytes: every date written by
// '%A %-d %B %Y' or '%i' is shorter.
const READ_BYTES = 32;
const fromCharCode = String.fromCharCode;

/**
 * The text of `length` bytes that the module wrote at FORMATTED, read as UTF-8.
 * A short ASCII text is one call of String.fromCharCode over the first
 * READ_BYTES bytes, cut to its length: a fraction of a TextDecoder's call, and
 * one string, not one for each byte. Other texts go to the decoder.
 */
export function readFormatted(length) {
  const f = formatted;
  if (length > READ_BYTES) return decoder.decode(f.subarray(0, length));
  let bits = 0;
  for (let i = 0; i < length; ++i) bits |= f[i];
  if (bits > 0x7f) return decoder.decode(f.subarray(0, length));
  // The bytes past the text, left by an earlier one, are cut off.
  return fromCharCode(
    f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7],
    f[8], f[9], f[10], f[11], f[12], f[13], f[14], f[15],
    f[16], f[17], f[18], f[19], f[20], f[21], f[22], f[23],
    f[24], f[25], f[26], f[27], f[28], f[29], f[30], f[31],
  ).slice(0, length);
}
