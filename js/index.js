// zun: the zun calendar for JavaScript, on the library's own engine compiled
// to WebAssembly (zun.wasm, beside this module).
//
// The module is instantiated once, at import, so every function is
// synchronous. The WebAssembly memory holds one date record and the text being
// read; the functions use it one call at a time, which JavaScript's single
// thread guarantees.

const STATUS_NAMES = Object.freeze({
  0: 'ERR_NONE',
  1: 'ERR_YEAR_RANGE',
  2: 'ERR_MONTH_RANGE',
  3: 'ERR_NO_MONTH_13',
  4: 'ERR_DAY_RANGE',
  6: 'ERR_CYCLE_RANGE',
  8: 'ERR_DAY_OF_CYCLE_RANGE',
  9: 'ERR_EMPTY_TEXT',
  10: 'ERR_SEPARATOR_COUNT',
  12: 'ERR_CE_RANGE',
});

const STATUS_MESSAGES = Object.freeze({
  0: 'no failure',
  1: 'the year lies outside 1 to 1689',
  2: 'the month lies outside 1 to 13',
  3: 'month 13 in a short year',
  4: "the day lies outside 1 to the month's length",
  6: 'the cycle lies outside -3300 to 3300',
  8: 'the day of the cycle lies outside 1 to 616894',
  9: 'the date text is empty',
  10: "the date text holds fewer than two or more than four '-'",
  12: 'the day lies before 1 March of year -4800, where Gregorian dates end',
});

/** The status codes by name: `status.ERR_DAY_RANGE === 4`. */
export const status = Object.freeze(
  Object.fromEntries(Object.entries(STATUS_NAMES).map(([value, name]) => [name, Number(value)])),
);

/** A date or a text that the calendar refuses; `code` names the status, `status` is its number. */
export class ZunError extends Error {
  constructor(statusValue, options) {
    const code = STATUS_NAMES[statusValue] ?? 'ERR_UNKNOWN';
    super(STATUS_MESSAGES[statusValue] ?? `unknown status ${statusValue}`, options);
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
// Gregorian outputs, then the text with its terminating NUL. The memory grows
// when a text needs more room.
const RECORD = (wasm.__heap_base.value + 7) & ~7;
const CE_YEAR = RECORD + 32;
const CE_MONTH = CE_YEAR + 4;
const CE_DAY = CE_MONTH + 4;
const TEXT = CE_DAY + 4;
const R = RECORD >> 2; // the record's index in an Int32Array of the memory
const CYCLE = R, YEAR = R + 1, MONTH = R + 2, DAY = R + 3;
const VALID = R + 4, ERROR = R + 5, JDN = R + 7;
const PAGE = 65536;

let heap = new Int32Array(memory.buffer);

// Growing the memory replaces its buffer; views are made again after it.
function i32() {
  if (heap.buffer !== memory.buffer) heap = new Int32Array(memory.buffer);
  return heap;
}

function reserve(bytes) {
  const end = TEXT + bytes;
  const short = end - memory.buffer.byteLength;
  if (short > 0) {
    try {
      memory.grow(Math.ceil(short / PAGE));
    } catch (cause) {
      throw new RangeError(`zun: no memory for a text of ${bytes} bytes`, { cause });
    }
  }
}

// --- Checking arguments ----------------------------------------------------

const INT32_MIN = -2147483648;
const INT32_MAX = 2147483647;

function describe(value) {
  if (value === null || value === undefined) return String(value);
  switch (typeof value) {
    case 'string':
      return `the string ${JSON.stringify(value.length > 40 ? `${value.slice(0, 40)}...` : value)}`;
    case 'object':
      return Array.isArray(value) ? 'an array' : 'an object';
    case 'function':
      return 'a function';
    case 'symbol':
      return 'a symbol';
    case 'bigint':
      return `the bigint ${value}n`;
    default:
      return `the ${typeof value} ${value}`;
  }
}

function int32(value, name) {
  if (typeof value !== 'number') throw new TypeError(`zun: ${name} must be a number, got ${describe(value)}`);
  if (!Number.isInteger(value) || value < INT32_MIN || value > INT32_MAX) {
    throw new RangeError(`zun: ${name} must be an integer from ${INT32_MIN} to ${INT32_MAX}, got ${value}`);
  }
  return value;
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
  const m = i32();
  m[CYCLE] = cycle;
  m[YEAR] = year;
  m[MONTH] = month;
  m[DAY] = day;
}

function readDate(m) {
  return { cycle: m[CYCLE], year: m[YEAR], month: m[MONTH], day: m[DAY] };
}

function check(m) {
  if (m[VALID] !== 1) throw new ZunError(m[ERROR]);
}

const encoder = new TextEncoder();

// --- The calendar ---------------------------------------------------------

/**
 * Reads a date text: "5-540-1-1" (cycle-year-month-day), "540-1-1" (in cycle
 * 5) or "-5-540-1-1" (a negative cycle). The text goes to the engine as UTF-8.
 */
export function parse(text) {
  if (typeof text !== 'string') throw new TypeError(`zun: the date text must be a string, got ${describe(text)}`);
  if (text.includes('\0')) throw new TypeError('zun: the date text must not hold a NUL character');
  // UTF-8 takes at most three bytes for one UTF-16 unit.
  reserve(3 * text.length + 1);
  const bytes = new Uint8Array(memory.buffer, TEXT);
  const { written } = encoder.encodeInto(text, bytes);
  bytes[written] = 0;
  wasm.zdate_str_to_zdate(TEXT, RECORD);
  const m = i32();
  check(m);
  return readDate(m);
}

/** The Julian Day Number of a date of cycles -3300 to 3300. */
export function toJdn(date) {
  putDate(date);
  wasm.zdate_to_jdn(RECORD);
  const m = i32();
  check(m);
  return m[JDN];
}

/** The zun date of any 32-bit Julian Day Number. */
export function fromJdn(jdn) {
  int32(jdn, 'the JDN');
  i32()[JDN] = jdn;
  wasm.jdn_to_zdate(RECORD);
  return readDate(i32());
}

/** The proleptic Gregorian date of a zun date, in astronomical years (year 0 is 1 BC). */
export function toGregorian(date) {
  putDate(date);
  wasm.zdate_to_ce_date(RECORD, CE_YEAR, CE_MONTH, CE_DAY);
  const m = i32();
  check(m);
  return { year: m[CE_YEAR >> 2], month: m[CE_MONTH >> 2], day: m[CE_DAY >> 2] };
}

// Days from 1 January 1970 to a proleptic Gregorian date, counted in eras of
// 400 years (146097 days) from 1 March of year 0. Exact in doubles: every
// intermediate stays far below 2^53 for 32-bit years.
function daysFromCivil(year, month, day) {
  const y = month <= 2 ? year - 1 : year;
  const era = Math.floor(y / 400);
  const yearOfEra = y - era * 400; // [0, 399]
  const monthFromMarch = (month + 9) % 12; // [0, 11]
  const dayOfYear = Math.floor((153 * monthFromMarch + 2) / 5) + day - 1; // [0, 365]
  const dayOfEra = yearOfEra * 365 + Math.floor(yearOfEra / 4) - Math.floor(yearOfEra / 100) + dayOfYear; // [0, 146096]
  return era * 146097 + dayOfEra - 719468;
}

const JDN_OF_1970_01_01 = 2440588;
const FIRST_CE_JDN = -32044; // 1 March of year -4800
// The last day of cycle 3300 (+5568401-10-29), the last that toJdn converts:
// cycle 0 begins on JDN -829029 and every cycle has 616894 days.
const LAST_CYCLE_JDN = -829029 + (3300 + 1) * 616894 - 1;

function gregorianDays(year, month) {
  if (month !== 2) return month === 4 || month === 6 || month === 9 || month === 11 ? 30 : 31;
  return year % 4 === 0 && (year % 100 !== 0 || year % 400 === 0) ? 29 : 28;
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
  const days = gregorianDays(year, month);
  if (day < 1 || day > days) throw new RangeError(`zun: month ${month} of Gregorian year ${year} has days 1 to ${days}, got ${day}`);
  const jdn = daysFromCivil(year, month, day) + JDN_OF_1970_01_01;
  if (jdn < FIRST_CE_JDN) throw new ZunError(status.ERR_CE_RANGE);
  // Later days, 32-bit JDNs or not, fall in cycles 3301 and on.
  if (jdn > LAST_CYCLE_JDN) throw new ZunError(status.ERR_CYCLE_RANGE);
  return fromJdn(jdn);
}

/** The number of days of the date's month; reads only `year` and `month`. */
export function monthLength(date) {
  record(date, 'the date');
  const year = int32(date.year, 'date.year');
  const month = int32(date.month, 'date.month');
  const m = i32();
  m[YEAR] = year;
  m[MONTH] = month;
  const length = wasm.zmonth_length(RECORD);
  if (length === 0) throw new ZunError(i32()[ERROR]);
  return length;
}

/** Whether a year of the cycle has 13 months; false for a year outside 1 to 1689. */
export function isLongYear(year) {
  return wasm.is_long_zun_year(int32(year, 'the year')) === 1;
}
