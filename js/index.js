// zun: the zun calendar for JavaScript, on the library's own engine compiled
// to WebAssembly (zun.wasm, beside this module), with the formatter and the
// pattern reader of every zun host (zun_format.h, zun_parse.h) compiled in
// beside it.
//
// This file names what the package offers; index.cjs, its CommonJS entry, is
// made from it and the files of lib/ by the build (commonjs.mjs). Each
// concern lives in its own file of lib/:
//   header.js      zun.h's status list and bounds and zun_format.h's failures
//                  and limits, written by the build from the headers
//                  (header.js.in through the C preprocessor)
//   errors.js      the status codes and failures by name, and ZunError
//   arguments.js   the checks of the arguments, and how a message shows an input
//   wasm.js        zun.wasm instantiated at import (wasm.cjs, compiled from
//                  the file, for the CommonJS entry)
//   engine.js      the module's exports, and the part of its memory in use
//   value.js       a date as the package returns it, which prints as its date
//                  text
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
