// zun: the zun calendar for JavaScript, on the library's own engine compiled
// to WebAssembly (zun.wasm, beside this module), with the formatter and the
// pattern reader of every zun host (zun_format.h, zun_parse.h) compiled in
// beside it.
//
// This file names what the package offers; each concern lives in its own file
// of lib/:
//   header.js      zun.h's status list and bounds and zun_format.h's failures
//                  and limits, written by the build from the headers
//                  (header.js.in through the C preprocessor)
//   errors.js      the status codes and failures by name, and ZunError
//   arguments.js   the checks of the arguments, and how a message shows an input
//   engine.js      zun.wasm loaded at import, and the part of its memory in use
//   dates.js       dates, JDNs and Gregorian dates (the library's conversions)
//   reading.js     a date text read strictly, leniently or by a pattern, and
//                  the words of a refusal
//   gregorian.js   a Gregorian date, its ISO 8601 text or a Date to a zun
//                  date, and today's
//   format.js      a date written by a pattern
//   arithmetic.js  days, months and years added, the months and years between
//                  dates, the weekday, the day of the year, the ends of a month
//                  and a year
export { bounds } from './lib/header.js';
export { formatErrors, status, ZunError } from './lib/errors.js';
export { MAX_TEXT_LENGTH, quoteText } from './lib/arguments.js';
export { fromJdn, isLongYear, monthLength, toGregorian, toJdn } from './lib/dates.js';
export { parse } from './lib/reading.js';
export { fromDate, fromGregorian, parseGregorian, today } from './lib/gregorian.js';
export { format } from './lib/format.js';
export {
  addDays, addMonths, addYears, dayOfYear, endOf, monthsBetween, startOf, weekday, yearsBetween,
} from './lib/arithmetic.js';
