// A date as the package returns it: an object of the four fields, own,
// enumerable and writable as in any { cycle, year, month, day } that the
// functions take, that prints as its date text: String(date) and `${date}`
// give "5-565-12-17", JSON.stringify(date) '"5-565-12-17"'. The text is
// zun_write_date_text's of zun_text.h, compiled into the module
// (js/wasm/text_export.c): the text that every host writes and parse reads
// back.
import { int32, record } from './arguments.js';
import { FORMATTED, FORMATTED_SIZE, heap, R, readFormatted, wasm } from './engine.js';

// The date text of a date's fields, as they are when it prints (a program may
// have changed them since): a field that is no 32-bit integer is the
// TypeError or RangeError that any function gives for it.
function dateText(date) {
  record(date, 'the date');
  const cycle = int32(date.cycle, 'date.cycle');
  const year = int32(date.year, 'date.year');
  const month = int32(date.month, 'date.month');
  const day = int32(date.day, 'date.day');
  return readFormatted(wasm.zun_wasm_write_date_text(FORMATTED, FORMATTED_SIZE, cycle, year, month, day));
}

// The dates' prototype: toString and toJSON, not enumerable, as a class's
// methods are, so that for...in and the spread of a date see its four fields
// alone. It has no constructor of its own (a class's prototype would): Node
// shows a date as { cycle: 5, year: 540, month: 1, day: 1 }, as it shows the
// object given.
const methods = (functions) => Object.fromEntries(Object.entries(functions)
  .map(([name, value]) => [name, { value, writable: true, configurable: true }]));
const DATE = Object.create(Object.prototype, methods({
  toString() {
    return dateText(this);
  },
  toJSON() {
    return dateText(this);
  },
}));

// A date made by `new`, which V8 allocates as fast as an object literal.
function PackageDate(cycle, year, month, day) {
  this.cycle = cycle;
  this.year = year;
  this.month = month;
  this.day = day;
}
PackageDate.prototype = DATE;

/** The date of the record at index `at` (RECORD's by default), as a new date. */
export function readDate(at = R) {
  return new PackageDate(heap[at], heap[at + 1], heap[at + 2], heap[at + 3]);
}
