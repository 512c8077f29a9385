// zun: the zun calendar for JavaScript, on the library's own engine compiled
// to WebAssembly (zun.wasm, beside this module), with the formatter of every
// zun host (zun_format.h) compiled in beside it.
//
// This file names what the package offers; each concern lives in its own file
// of lib/:
//   header.js      the copies of zun.h's status list and bounds and of
//                  zun_format.h's failures, and ZunError
//   arguments.js   the checks of the arguments, and how a message shows an input
//   engine.js      zun.wasm loaded at import, and the part of its memory in use
//   dates.js       dates, JDNs and Gregorian dates (the library's six functions)
//   gregorian.js   a Gregorian date to a zun date
//   format.js      a date written by a pattern
//   arithmetic.js  days, months and years added, the months and years between
//                  dates, the weekday, the day of the year, the ends of a month
//                  and a year
export { bounds, formatErrors, status, ZunError } from './lib/header.js';
export { MAX_TEXT_LENGTH, quoteText } from './lib/arguments.js';
export { fromJdn, isLongYear, monthLength, parse, toGregorian, toJdn } from './lib/dates.js';
export { fromGregorian } from './lib/gregorian.js';
export { format } from './lib/format.js';
export {
  addDays, addMonths, addYears, dayOfYear, endOf, monthsBetween, startOf, weekday, yearsBetween,
} from './lib/arithmetic.js';
