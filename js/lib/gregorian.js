// A proleptic Gregorian date to a zun date: its JDN counted here, by the steps
// of include/zun_gregorian.h, then the library's jdn_to_zdate.
import { int32, record } from './arguments.js';
import { fromJdn } from './dates.js';
import { bounds, status, ZunError } from './header.js';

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
