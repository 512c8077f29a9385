// What the package copies from the C headers: the status list and the bounds
// of zun.h, the formatter's failures and limits of zun_format.h, and the error
// that names a status. The package's test compares each copy with its header.

// The status codes as zun.h lists them (ZUN_STATUS_LIST): value, name, short
// message.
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
// (ZUN_FORMAT_ERROR_LIST), numbered apart from the status codes.
const FORMAT_ERROR_LIST = [
  [101, 'ERR_PATTERN_DIRECTIVE', 'unknown directive in the pattern'],
  [102, 'ERR_PATTERN_LONE_PERCENT', "the pattern ends with a lone '%'"],
  [103, 'ERR_PATTERN_LENGTH', 'pattern longer than 256 bytes'],
];
// The longest text that a pattern gives (ZUN_FORMAT_MAX_TEXT), without its NUL.
export const FORMAT_MAX_TEXT = 1792;
// The longest pattern, in bytes of UTF-8 (ZUN_FORMAT_MAX_PATTERN).
export const FORMAT_MAX_PATTERN = 256;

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
 * `bounds.CYCLE_YEARS`, and so on).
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
