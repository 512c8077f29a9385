/** A date of the zun calendar. */
export interface ZunDate {
  /** Cycle of 1689 years; cycle 0 begins on JDN -829029. */
  cycle: number;
  /** Year within the cycle, 1 to 1689. */
  year: number;
  /** Month, 1 to 12, or 13 in a long year. */
  month: number;
  /** Day, 1 to the length of the month. */
  day: number;
}

/** A proleptic Gregorian date; years are astronomical (year 0 is 1 BC). */
export interface GregorianDate {
  year: number;
  month: number;
  day: number;
}

/** The names of the status codes. */
export type ZunStatusName =
  | 'ERR_NONE'
  | 'ERR_YEAR_RANGE'
  | 'ERR_MONTH_RANGE'
  | 'ERR_NO_MONTH_13'
  | 'ERR_DAY_RANGE'
  | 'ERR_CYCLE_RANGE'
  | 'ERR_DAY_OF_CYCLE_RANGE'
  | 'ERR_EMPTY_TEXT'
  | 'ERR_SEPARATOR_COUNT'
  | 'ERR_CE_RANGE';

/** The status codes by name, as the C library numbers them. */
export declare const status: Readonly<Record<ZunStatusName, number>>;

/** The names of the failures of `format` for a bad pattern. */
export type ZunFormatErrorName = 'ERR_PATTERN_DIRECTIVE' | 'ERR_PATTERN_LONE_PERCENT' | 'ERR_PATTERN_LENGTH';

/** The failures of `format` for a bad pattern by name, as zun_format.h numbers them (101 to 103). */
export declare const formatErrors: Readonly<Record<ZunFormatErrorName, number>>;

/** The bounds of the interface, as zun.h defines them (`ZUN_MAX_CYCLE` is `bounds.MAX_CYCLE`). */
export declare const bounds: Readonly<{
  /** Years of a cycle, numbered 1 to 1689. */
  CYCLE_YEARS: number;
  /** Months 1 to 12, and 13 in a long year. */
  MAX_MONTH: number;
  /** Days of a cycle. */
  CYCLE_DAYS: number;
  /** toJdn takes cycles -MAX_CYCLE to MAX_CYCLE. */
  MAX_CYCLE: number;
  /** JDN of year 1, month 1, day 1 of cycle 0. */
  EPOCH_JDN: number;
  /** The cycle of a date text that names none. */
  DEFAULT_CYCLE: number;
  /** JDN of the first day of cycle -MAX_CYCLE, the first that toJdn gives. */
  MIN_JDN: number;
  /** JDN of the last day of cycle MAX_CYCLE, the last that toJdn gives. */
  MAX_JDN: number;
  /** JDN of 1 March -4800, the first day with a Gregorian date. */
  FIRST_CE_JDN: number;
  /** The fewest '-' in a date text (year-month-day). */
  MIN_SEPARATORS: number;
  /** The most '-' in a date text (-cycle-year-month-day). */
  MAX_SEPARATORS: number;
}>;

/** A date or a text that the calendar refuses, or a pattern that `format` refuses. */
export declare class ZunError extends Error {
  /** `options.cause`, if given, becomes the error's `cause`. */
  constructor(status: number, options?: { cause?: unknown });
  /** The status name, such as 'ERR_DAY_RANGE'; 'ERR_UNKNOWN' for a number that names no status. */
  readonly code: ZunStatusName | ZunFormatErrorName | 'ERR_UNKNOWN';
  /** The status number, such as 4. */
  readonly status: number;
}

/**
 * The longest date text that `parse` takes, in UTF-16 code units (a string's
 * `length`): 4096. A longer one throws `RangeError` before it is copied into
 * the module's memory, which never grows after import.
 */
export declare const MAX_TEXT_LENGTH: number;

/**
 * A text as the package's messages show an input: a JSON string of at most its
 * first 64 bytes of UTF-8, cut before a character that would not fit whole,
 * followed by `...` when it was cut.
 */
export declare function quoteText(text: string): string;

/**
 * Reads a date text: "5-540-1-1", "540-1-1" (cycle 5) or "-5-540-1-1".
 * @throws {ZunError} for a text that names no valid date
 * @throws {TypeError} for a value that is not a string, or a text with a NUL character
 * @throws {RangeError} for a text longer than MAX_TEXT_LENGTH
 */
export declare function parse(text: string): ZunDate;

/**
 * The Julian Day Number of a date of cycles -3300 to 3300.
 * @throws {ZunError} for a date that is not valid or lies outside those cycles
 */
export declare function toJdn(date: ZunDate): number;

/** The zun date of any 32-bit Julian Day Number. */
export declare function fromJdn(jdn: number): ZunDate;

/**
 * The proleptic Gregorian date of a zun date.
 * @throws {ZunError} for a date that is not valid, or that lies before 1 March -4800 (ERR_CE_RANGE)
 */
export declare function toGregorian(date: ZunDate): GregorianDate;

/**
 * The zun date of a proleptic Gregorian date, from 1 March -4800 to +5568401-10-29
 * (the last day of cycle 3300); every date it returns converts back with toJdn and
 * toGregorian.
 * @throws {RangeError} for a day that the Gregorian calendar lacks
 * @throws {ZunError} ERR_CE_RANGE for a day before 1 March -4800, ERR_CYCLE_RANGE for a day after +5568401-10-29
 */
export declare function fromGregorian(date: GregorianDate): ZunDate;

/**
 * The number of days of the date's month; only `year` and `month` are read.
 * @throws {ZunError} for a year or month out of range, or month 13 of a short year
 */
export declare function monthLength(date: Pick<ZunDate, 'year' | 'month'> & Partial<ZunDate>): number;

/** Whether a year of the cycle has 13 months; false for a year outside 1 to 1689. */
export declare function isLongYear(year: number): boolean;

/**
 * The date written by a pattern, with the directives of every zun host:
 * `format(date, '%-d %B %Y')` gives '1 Astarte 540' for 5-540-1-1. `%Y` year,
 * `%m` and `%d` two-digit month and day, `%-m` and `%-d` unpadded, `%B` the
 * month's name, `%A` the weekday's name, `%u` the ISO weekday (1 is Monday),
 * `%j` the day of the year, `%K` the cycle, `%J` the JDN, `%Q` the day of the
 * cycle, `%L` the month's length, `%i` the Gregorian date in ISO 8601, `%%` a '%'.
 * @throws {ZunError} ERR_PATTERN_DIRECTIVE, ERR_PATTERN_LONE_PERCENT or ERR_PATTERN_LENGTH for a bad
 *   pattern (judged first); the status of a date that is not valid; ERR_CE_RANGE for `%i` before 1 March -4800
 * @throws {TypeError} for a pattern that is not a string or holds a NUL character, or a date of the wrong type
 * @throws {RangeError} for a date field that is not a 32-bit integer
 */
export declare function format(date: ZunDate, pattern: string): string;

/**
 * What an addition does with a date that does not exist in the month it
 * reaches (day 30 of a month of 29 days, or month 13 of a year without one):
 * 'constrain' (the default) moves it to fit, to the last day of that month
 * (month 13 becoming month 12); 'reject' refuses it with a ZunError.
 */
export type Overflow = 'constrain' | 'reject';

/** The options of `addMonths` and `addYears`. */
export interface AddOptions {
  /** 'constrain' (the default) or 'reject'. */
  overflow?: Overflow;
}

/** The span that `startOf` and `endOf` take the first or last day of. */
export type CalendarUnit = 'month' | 'year';

/**
 * The date `days` days after the date (before it for a negative count); adding
 * days never moves a date to fit.
 * @throws {ZunError} the status of a date that toJdn refuses; ERR_CYCLE_RANGE for a date
 *   reached beyond cycles -3300 to 3300
 * @throws {TypeError} for a date of the wrong type or a count that is not a number
 * @throws {RangeError} for a date field or a count that is not a 32-bit integer
 */
export declare function addDays(date: ZunDate, days: number): ZunDate;

/**
 * The date `months` months after the date (before it for a negative count),
 * counted along the calendar: a long year has 13 months, a short one 12, and
 * the cycles follow each other (the month after 4-1689-13 is 5-1-1). A day past
 * the end of the month reached becomes its last day; with `{ overflow: 'reject' }`
 * it is a ZunError ERR_DAY_RANGE instead.
 * @throws {ZunError} the status of a date that toJdn refuses; ERR_CYCLE_RANGE for a date
 *   reached beyond cycles -3300 to 3300; ERR_DAY_RANGE for a date moved to fit, with 'reject'
 * @throws {TypeError} for a date or options of the wrong type, or a count that is not a number
 * @throws {RangeError} for a date field or a count that is not a 32-bit integer, or an
 *   overflow that is neither 'constrain' nor 'reject'
 */
export declare function addMonths(date: ZunDate, months: number, options?: AddOptions): ZunDate;

/**
 * The date `years` years after the date (before it for a negative count), the
 * years counted as cycle * 1689 + year. Month 13 of a year without one becomes
 * month 12, and a day past the end of the month reached its last day; with
 * `{ overflow: 'reject' }` either is a ZunError (ERR_NO_MONTH_13, ERR_DAY_RANGE).
 * @throws {ZunError} the status of a date that toJdn refuses; ERR_CYCLE_RANGE for a date
 *   reached beyond cycles -3300 to 3300; ERR_NO_MONTH_13 or ERR_DAY_RANGE for a date
 *   moved to fit, with 'reject'
 * @throws {TypeError} for a date or options of the wrong type, or a count that is not a number
 * @throws {RangeError} for a date field or a count that is not a 32-bit integer, or an
 *   overflow that is neither 'constrain' nor 'reject'
 */
export declare function addYears(date: ZunDate, years: number, options?: AddOptions): ZunDate;

/**
 * The whole months from `from` to `to`, negative when `to` comes first: a month
 * is whole once `to`'s day reaches `from`'s, so `monthsBetween(d, addMonths(d, n))`
 * is `n` whenever the date kept its day.
 * @throws {ZunError} the status of `from` when toJdn refuses it, else that of `to`
 * @throws {TypeError} for a date of the wrong type
 * @throws {RangeError} for a date field that is not a 32-bit integer
 */
export declare function monthsBetween(from: ZunDate, to: ZunDate): number;

/**
 * The whole years from `from` to `to`, negative when `to` comes first: a year
 * is whole once `to`'s month and day reach `from`'s.
 * @throws {ZunError} the status of `from` when toJdn refuses it, else that of `to`
 * @throws {TypeError} for a date of the wrong type
 * @throws {RangeError} for a date field that is not a 32-bit integer
 */
export declare function yearsBetween(from: ZunDate, to: ZunDate): number;

/**
 * The ISO weekday of the date, 1 (Monday) to 7 (Sunday), as `format`'s `%u`.
 * @throws {ZunError} for a date that toJdn refuses
 */
export declare function weekday(date: ZunDate): number;

/**
 * The day of its year of the date, 1 to 385, as `format`'s `%j`.
 * @throws {ZunError} for a date that toJdn refuses
 */
export declare function dayOfYear(date: ZunDate): number;

/**
 * The first day of the date's month (`'month'`) or year (`'year'`).
 * @throws {ZunError} for a date that toJdn refuses
 * @throws {TypeError} for a unit that is not a string
 * @throws {RangeError} for a string other than 'month' and 'year'
 */
export declare function startOf(date: ZunDate, unit: CalendarUnit): ZunDate;

/**
 * The last day of the date's month (`'month'`) or year (`'year'`: the last day of
 * month 13 in a long year, of month 12 in a short one).
 * @throws {ZunError} for a date that toJdn refuses
 * @throws {TypeError} for a unit that is not a string
 * @throws {RangeError} for a string other than 'month' and 'year'
 */
export declare function endOf(date: ZunDate, unit: CalendarUnit): ZunDate;
