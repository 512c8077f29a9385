// A strict TypeScript consumer of the installed package: every export of
// index.d.ts, used as a user would. Type-checked only (tsc --noEmit --strict).
import {
  addDays, addMonths, addYears, bounds, dayOfYear, endOf, format, formatErrors, fromDate, fromGregorian, fromJdn,
  isLongYear, MAX_TEXT_LENGTH, monthLength, monthsBetween, parse, parseGregorian, quoteText, startOf, status,
  toGregorian, today, toJdn, weekday, yearsBetween, ZunError,
} from 'zun';
import type {
  AddOptions, CalendarUnit, DateOptions, GregorianDate, Overflow, ParseOptions, ZunDate, ZunDateValue,
  ZunFormatErrorName, ZunStatusName,
} from 'zun';

const date: ZunDate = parse('5-540-1-1');
const lenient: ParseOptions = { strict: false };
const typo: ZunDate = parse('5-540-1-1x', lenient);
const named: ZunDate = parse('1 Astarte 540', '%-d %B %Y');
const utc: DateOptions = { utc: true };
const now: ZunDate[] = [fromDate(new Date()), fromDate(new Date(0), utc), today(), today({ utc: false })];
const textForm: number = formatErrors.ERR_TEXT_FORM;
const jdn: number = toJdn(date);
const back: ZunDate = fromJdn(jdn);
const gregorian: GregorianDate = toGregorian(back);
const again: ZunDate = fromGregorian({ year: gregorian.year, month: gregorian.month, day: gregorian.day });
const read: ZunDate = parseGregorian('2001-01-24');
const days: number = monthLength({ year: again.year, month: 13 });
const long: boolean = isLongYear(again.year);
const text: string = format(again, '%-d %B %Y');
// A returned date prints as its date text, and is a date that every function takes.
const printed: ZunDateValue = addDays(read, 1);
const texts: string[] = [printed.toString(), printed.toJSON(), String(printed), JSON.stringify({ printed })];
const plain: ZunDate = { ...printed };

const overflow: Overflow = long ? 'reject' : 'constrain';
const options: AddOptions = { overflow };
const unit: CalendarUnit = 'year';
const later: ZunDate = addYears(addMonths(addDays(date, 30), 13, options), -1, {});
const months: number = monthsBetween(date, later) + yearsBetween(date, later);
const ends: ZunDate[] = [startOf(later, 'month'), endOf(later, unit), addMonths(later, 1)];
const place: number = weekday(ends[0]) * dayOfYear(ends[1]);

const dayRange: number = status.ERR_DAY_RANGE;
const directive: number = formatErrors.ERR_PATTERN_DIRECTIVE;
const lastJdn: number = bounds.MAX_JDN;
const cycles: number = bounds.MAX_CYCLE;

function describe(error: unknown): string {
  if (!(error instanceof ZunError)) throw error;
  const code: ZunStatusName | ZunFormatErrorName | 'ERR_UNKNOWN' = error.code;
  const number: number = error.status;
  return `${code} (${number}): ${error.message}`;
}

try {
  parse('x'.repeat(MAX_TEXT_LENGTH));
} catch (error) {
  console.log(quoteText('x'.repeat(MAX_TEXT_LENGTH)), describe(error));
}
const made: ZunError = new ZunError(dayRange, { cause: new Error('day 31') });
console.log(days, long, text, directive, lastJdn, cycles, describe(made), months, place, read.cycle, typo, named,
  now, textForm, texts, toJdn(plain));
