// zun: the zun calendar for JavaScript, on the library's own engine compiled
// to WebAssembly (zun.wasm, beside this module).
//
// The module is instantiated once, at import, so every function is
// synchronous. The WebAssembly memory holds one date record and the text being
// read; the functions use it one call at a time, which JavaScript's single
// thread guarantees.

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
const STATUS_NAMES = new Map(STATUS_LIST.map(([value, name]) => [value, name]));
const STATUS_MESSAGES = new Map(STATUS_LIST.map(([value, , message]) => [value, message]));

/** The status codes by name: `status.ERR_DAY_RANGE === 4`. */
export const status = Object.freeze(Object.fromEntries(STATUS_LIST.map(([value, name]) => [name, value])));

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

/** A date or a text that the calendar refuses; `code` names the status, `status` is its number. */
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
