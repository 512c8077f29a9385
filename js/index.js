// zun: the zun calendar for JavaScript, on the library's own engine compiled
// to WebAssembly (zun.wasm, beside this module), with the formatter of every
// zun host (zun_format.h) compiled in beside it.
//
// The module is instantiated once, at import, so every function is
// synchronous. The WebAssembly memory holds one date record, the text being
// read and the text being written; the functions use it one call at a time,
// which JavaScript's single thread guarantees. The memory has room for the
// longest text taken (MAX_TEXT_LENGTH) from import on and never grows after.
// A call costs little more than the engine's own work: the views of the memory
// are made once, and the checks of the arguments take one comparison for a
// good value.

// The status codes as zun.h lists them (ZUN_STATUS_LIST): value, name, short
// message. The package's test compares this copy with the header.
const STATUS_LIST = [
  [0, 'ERR_NONE', 'no error'],
  [1, 'ERR_YEAR_RANGE', 'year out of range (1 to 1689)'],
  [2, 'ERR_MONTH_RANGE', 'month out of range (1 to 13)'],
  [3, 'ERR_NO_MONTH_13', 'no month 13 in a short year'],
  [4, 'ERR_DAY_RANGE', 'day out of range for the month'],
  [6, 'ERR_CYCLE_RANGE', 'cycle out of range (-3300 to 3300)'],
  [8, 'ERR_DAY_OF_CYCLE_RANGE', 'day of cycle out of range (1 to 616894)'],
  [9, 'ERR_EMPTY_TEXT', 'empty date text'],
  [10, 'ERR_SEPARATOR_COUNT', "date text needs two to four '-'"],
  [12, 'ERR_CE_RANGE', 'no Gregorian date for this day'],
];
// The failures of the formatter as zun_format.h lists them
// (ZUN_FORMAT_ERROR_LIST), numbered apart from the status codes; the
// package's test compares this copy with the header.
const FORMAT_ERROR_LIST = [
  [101, 'ERR_PATTERN_DIRECTIVE', 'unknown directive in the pattern'],
  [102, 'ERR_PATTERN_LONE_PERCENT', "the pattern ends with a lone '%'"],
  [103, 'ERR_PATTERN_LENGTH', 'pattern longer than 256 bytes'],
];
// The longest text that a pattern gives (ZUN_FORMAT_MAX_TEXT), without its NUL.
const FORMAT_MAX_TEXT = 1792;
// The longest pattern, in bytes of UTF-8 (ZUN_FORMAT_MAX_PATTERN).
const FORMAT_MAX_PATTERN = 256;

/**
 * The longest date text that `parse` takes, in UTF-16 code units (a string's
 * `length`); a longer one is a RangeError, refused before it is copied into
 * the module's memory, so that the memory stays as it was at load (WebAssembly
 * memory never shrinks). Every date text of the calendar is far shorter.
 */
export const MAX_TEXT_LENGTH = 4096;

const CODES = [...STATUS_LIST, ...FORMAT_ERROR_LIST];
const STATUS_NAMES = new Map(CODES.map(([value, name]) => [value, name]));
const STATUS_MESSAGES = new Map(CODES.map(([value, , message]) => [value, message]));
const byName = (list) => Object.freeze(Object.fromEntries(list.map(([value, name]) => [name, value])));

/** The status codes by name: `status.ERR_DAY_RANGE === 4`. */
export const status = byName(STATUS_LIST);

/** The failures of `format` for a bad pattern, by name: `formatErrors.ERR_PATTERN_DIRECTIVE === 101`. */
export const formatErrors = byName(FORMAT_ERROR_LIST);

/**
 * The bounds of the interface, as zun.h defines them (ZUN_CYCLE_YEARS is
 * `bounds.CYCLE_YEARS`, and so on); the package's test compares them with the header.
 */
export const bounds = Object.freeze({
  CYCLE_YEARS: 1689, // years of a cycle, numbered 1 to 1689
  MAX_MONTH: 13, // months 1 to 12, and 13 in a long year
  CYCLE_DAYS: 616894, // days of a cycle
  MAX_CYCLE: 3300, // toJdn takes cycles -3300 to 3300
  EPOCH_JDN: -829029, // JDN of year 1, month 1, day 1 of cycle 0
  DEFAULT_CYCLE: 5, // the cycle of a date text that names none
  MIN_JDN: -2036579229, // JDN of the first day of cycle -3300
  MAX_JDN: 2035538064, // JDN of the last day of cycle 3300
  FIRST_CE_JDN: -32044, // JDN of 1 March -4800, the first Gregorian date
  MIN_SEPARATORS: 2, // '-' in a date text: year-month-day ...
  MAX_SEPARATORS: 4, // ... to -cycle-year-month-day
});

/**
 * A date or a text that the calendar refuses, or a pattern that `format`
 * refuses; `code` names the status, `status` is its number.
 */
export class ZunError extends Error {
  constructor(statusValue, options) {
    const code = STATUS_NAMES.get(statusValue) ?? 'ERR_UNKNOWN';
    super(STATUS_MESSAGES.get(statusValue) ?? `unknown status ${statusValue}`, options);
    this.code = code;
    this.status = statusValue;
  }
}
Object.defineProperty(ZunError.prototype, 'name', { value: 'ZunError', writable: true, configurable: true });

// --- Loading the module --------------------------------------------------

const wasmUrl = new URL('./zun.wasm', import.meta.url);

async function wasmBytes() {
  // Node reads the file itself (its fetch takes no file: URL before Node 21);
  // a browser fetches it from beside this module.
  if (wasmUrl.protocol === 'file:' && typeof process === 'object' && process.versions?.node) {
    const { readFile } = await import('node:fs/promises');
    return readFile(wasmUrl);
  }
  const response = await fetch(wasmUrl);
  if (!response.ok) throw new Error(`zun: cannot load ${wasmUrl}: HTTP ${response.status}`);
  return response.arrayBuffer();
}

// zun.wasm imports nothing.
const { instance } = await WebAssembly.instantiate(await wasmBytes(), {});
const wasm = instance.exports;
const memory = wasm.memory;

// Memory from __heap_base up is free: the record (eight int32), the three
// Gregorian outputs, the text that format writes (every text a pattern gives,
// and its NUL), then the text read with its terminating NUL: room for the
// longest text taken, reserved at load, so that no call grows the memory.
const RECORD = (wasm.__heap_base.value + 7) & ~7;
const CE_YEAR = RECORD + 32;
const CE_MONTH = CE_YEAR + 4;
const CE_DAY = CE_MONTH + 4;
const FORMATTED = CE_DAY + 4;
const TEXT = FORMATTED + FORMAT_MAX_TEXT + 1;
const R = RECORD >> 2; // the record's index in an Int32Array of the memory
const CYCLE = R, YEAR = R + 1, MONTH = R + 2, DAY = R + 3;
const VALID = R + 4, ERROR = R + 5, JDN = R + 7;
const PAGE = 65536;

// UTF-8 takes at most three bytes for one UTF-16 unit.
const TEXT_BYTES = 3 * MAX_TEXT_LENGTH + 1;
// The memory grows here, at load, if ever (the engine allocates nothing), so
// the views made below stay valid: reading memory.buffer on every call would
// cost more than the conversion.
const short = TEXT + TEXT_BYTES - memory.buffer.byteLength;
if (short > 0) memory.grow(Math.ceil(short / PAGE));
const heap = new Int32Array(memory.buffer);
const text = new Uint8Array(memory.buffer, TEXT, TEXT_BYTES);
const formatted = new Uint8Array(memory.buffer, FORMATTED, FORMAT_MAX_TEXT + 1);

// --- Checking arguments ----------------------------------------------------

const INT32_MIN = -2147483648;
const INT32_MAX = 2147483647;

// The most of an input that a message shows: 64 bytes of its UTF-8, cut
// before a character that would not fit whole, then SHOWN_MARK.
const SHOWN_BYTES = 64;
const SHOWN_MARK = '...';

// The head of a text for a message: the whole text, or its cut head.
function cutText(value) {
  let bytes = 0;
  let end = 0;
  for (const character of value) {
    const point = character.codePointAt(0);
    // A lone surrogate goes to UTF-8 as U+FFFD, three bytes.
    bytes += point < 0x80 ? 1 : point < 0x800 ? 2 : point < 0x10000 ? 3 : 4;
    if (bytes > SHOWN_BYTES) return { head: value.slice(0, end), cut: true };
    end += character.length;
  }
  return { head: value, cut: false };
}

/**
 * A text as the package's messages show an input: a JSON string of at most its
 * first 64 bytes of UTF-8 (cut before a character that would not fit whole),
 * followed by `...` when it was cut.
 */
export function quoteText(value) {
  const { head, cut } = cutText(String(value));
  return cut ? `${JSON.stringify(head)}${SHOWN_MARK}` : JSON.stringify(head);
}

function describe(value) {
  if (value === null || value === undefined) return String(value);
  switch (typeof value) {
    case 'string':
      return `the string ${quoteText(value)}`;
    case 'object':
      return Array.isArray(value) ? 'an array' : 'an object';
    case 'function':
      return 'a function';
    case 'symbol':
      return 'a symbol';
    case 'bigint': {
      const { head, cut } = cutText(String(value));
      return `the bigint ${cut ? `${head}${SHOWN_MARK}` : `${head}n`}`;
    }
    default:
      return `the ${typeof value} ${value}`;
  }
}

// A number that is an integer from INT32_MIN to INT32_MAX (-0 included, as
// Number.isInteger has it): one comparison, whether V8 holds the value as a
// small integer or, beyond +-2^30, as a heap number.
const isInt32 = (value) => typeof value === 'number' && (value | 0) === value;

function int32(value, name) {
  if (isInt32(value)) return value;
  if (typeof value !== 'number') throw new TypeError(`zun: ${name} must be a number, got ${describe(value)}`);
  throw new RangeError(`zun: ${name} must be an integer from ${INT32_MIN} to ${INT32_MAX}, got ${value}`);
}

function record(value, name) {
  if (typeof value !== 'object' || value === null) {
    throw new TypeError(`zun: ${name} must be an object, got ${describe(value)}`);
  }
  return value;
}

// Writes a zun date into the record; every field is checked before any is written.
function putDate(date) {
  record(date, 'the date');
  const cycle = int32(date.cycle, 'date.cycle');
  const year = int32(date.year, 'date.year');
  const month = int32(date.month, 'date.month');
  const day = int32(date.day, 'date.day');
  heap[CYCLE] = cycle;
  heap[YEAR] = year;
  heap[MONTH] = month;
  heap[DAY] = day;
}

function readDate() {
  return { cycle: heap[CYCLE], year: heap[YEAR], month: heap[MONTH], day: heap[DAY] };
}

function check() {
  if (heap[VALID] !== 1) throw new ZunError(heap[ERROR]);
}

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// Writes a string for the engine: as UTF-8 at TEXT, with a NUL after it. The
// caller has checked that it has at most MAX_TEXT_LENGTH UTF-16 units.
function putText(value) {
  const { written } = encoder.encodeInto(value, text);
  text[written] = 0;
}

function checkText(value, name) {
  if (typeof value !== 'string') throw new TypeError(`zun: ${name} must be a string, got ${describe(value)}`);
  if (value.includes('\0')) throw new TypeError(`zun: ${name} must not hold a NUL character`);
}

// --- The calendar ---------------------------------------------------------

/**
 * Reads a date text: "5-540-1-1" (cycle-year-month-day), "540-1-1" (in cycle
 * 5) or "-5-540-1-1" (a negative cycle). The text goes to the engine as UTF-8.
 */
export function parse(value) {
  checkText(value, 'the date text');
  if (value.length > MAX_TEXT_LENGTH) {
    throw new RangeError(`zun: the date text must have at most ${MAX_TEXT_LENGTH} characters, ` +
      `got ${value.length}: ${quoteText(value)}`);
  }
  putText(value);
  wasm.zdate_str_to_zdate(TEXT, RECORD);
  check();
  return readDate();
}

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

// The Gregorian date to JDN of include/zun_gregorian.h (zun_gregorian_to_jdn),
// step by step: an era is 400 years of 146097 days, era 0 begins on 1 March of
// year 0 (JDN 1721120), so each year of an era ends with its leap day. Exact in
// doubles: for a 32-bit year every step stays far below 2^53.
const ERA_YEARS = 400;
const ERA_DAYS = 146097;
const ERA_0_JDN = 1721120;

function gregorianToJdn(year, month, day) {
  // The year that began on the 1 March before the date: January and February
  // belong to the year before. [-2^31 - 1, 2^31 - 1]
  const yearFromMarch = month <= 2 ? year - 1 : year;
  // Floor division, so that years before 0 fall into negative eras.
  const era = Math.floor(yearFromMarch / ERA_YEARS);
  const yearOfEra = yearFromMarch - era * ERA_YEARS; // [0, 399]
  const monthFromMarch = (month + 9) % 12; // March is 0, February 11. [0, 11]
  // Months from March on have 31, 30, 31, 30, 31 days, five by five (153
  // days); (153 * m + 2) / 5 is the days of the m months before. [0, 365]
  const dayOfYear = Math.floor((153 * monthFromMarch + 2) / 5) + day - 1;
  // 365 days a year, a leap day every 4 years but every 100th. [0, 146096]
  const dayOfEra = yearOfEra * 365 + Math.floor(yearOfEra / 4) - Math.floor(yearOfEra / 100) + dayOfYear;
  return era * ERA_DAYS + dayOfEra + ERA_0_JDN;
}

// zun_gregorian_is_leap_year and zun_gregorian_month_length: 29 February in the
// years divisible by 4, and not by 100 unless by 400.
const isGregorianLeapYear = (year) => (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0;
const GREGORIAN_MONTH_DAYS = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];

function gregorianMonthLength(year, month) {
  return month === 2 && isGregorianLeapYear(year) ? 29 : GREGORIAN_MONTH_DAYS[month - 1];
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
  if (month < 1 || month > 12) throw new RangeError(`zun: the Gregorian month must be 1 to 12, got ${month}`);
  const days = gregorianMonthLength(year, month);
  if (day < 1 || day > days) throw new RangeError(`zun: month ${month} of Gregorian year ${year} has days 1 to ${days}, got ${day}`);
  const jdn = gregorianToJdn(year, month, day);
  if (jdn < bounds.FIRST_CE_JDN) throw new ZunError(status.ERR_CE_RANGE);
  // Later days, 32-bit JDNs or not, fall in cycles 3301 and on.
  if (jdn > bounds.MAX_JDN) throw new ZunError(status.ERR_CYCLE_RANGE);
  return fromJdn(jdn);
}

/** The number of days of the date's month; reads only `year` and `month`. */
export function monthLength(date) {
  record(date, 'the date');
  const year = int32(date.year, 'date.year');
  const month = int32(date.month, 'date.month');
  heap[YEAR] = year;
  heap[MONTH] = month;
  const length = wasm.zmonth_length(RECORD);
  if (length === 0) throw new ZunError(heap[ERROR]);
  return length;
}

/** Whether a year of the cycle has 13 months; false for a year outside 1 to 1689. */
export function isLongYear(year) {
  return wasm.is_long_zun_year(int32(year, 'the year')) === 1;
}

/**
 * The date written by a pattern, with the directives of every zun host
 * (zun_format.h): "%-d %B %Y" gives "1 Astarte 540", "%A" the weekday, "%i"
 * the Gregorian date in ISO 8601. Bytes of the pattern other than directives
 * are kept as they are; the pattern goes to the formatter as UTF-8.
 */
export function format(date, pattern) {
  putDate(date);
  checkText(pattern, 'the pattern');
  // More UTF-16 units than the longest pattern has bytes: more bytes too.
  if (pattern.length > FORMAT_MAX_PATTERN) throw new ZunError(formatErrors.ERR_PATTERN_LENGTH);
  putText(pattern);
  const length = wasm.zun_wasm_format(FORMATTED, FORMAT_MAX_TEXT + 1, TEXT, RECORD);
  if (length < 0) throw new ZunError(-length);
  return decoder.decode(formatted.subarray(0, length));
}
