// zun.wasm, the library's engine compiled to WebAssembly, and the part of its
// memory that the package uses.
//
// The module is instantiated once, at import, so every function of the package
// is synchronous. Its memory holds two date records, the text being read and
// the text being written; the functions use them one call at a time, which
// JavaScript's single thread guarantees. The memory has room for the longest
// text taken (MAX_TEXT_LENGTH) from import on and never grows after. A call
// costs little more than the engine's own work: the views of the memory are
// made once, and the checks of the arguments take one comparison for a good
// value.
import { int32, MAX_TEXT_LENGTH, record } from './arguments.js';
import { ZunError } from './errors.js';
import { FORMAT_MAX_TEXT } from './header.js';

const wasmUrl = new URL('../zun.wasm', import.meta.url);

async function wasmBytes() {
  // Node reads the file itself (its fetch takes no file: URL before Node 21);
  // a browser fetches it from beside the package's index.js.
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
/** The module's exports: the library's functions and the wrappers of js/wasm/. */
export const wasm = instance.exports;
const memory = wasm.memory;

// Memory from __heap_base up is free: the record (eight int32), the three
// Gregorian outputs, a second record and a count (the two dates and the
// result of a count of months or years between them), the text that format
// writes (every text a pattern gives, and its NUL), then the text read with its
// terminating NUL: room for the longest text taken, reserved at load, so that
// no call grows the memory.
export const RECORD = (wasm.__heap_base.value + 7) & ~7;
export const CE_YEAR = RECORD + 32;
export const CE_MONTH = CE_YEAR + 4;
export const CE_DAY = CE_MONTH + 4;
export const OTHER = CE_DAY + 4;
export const COUNT = OTHER + 32;
export const FORMATTED = COUNT + 4;
export const TEXT = FORMATTED + FORMAT_MAX_TEXT + 1;
const PAGE = 65536;

// The fields of a record as indexes in an Int32Array of the memory: those of
// the record at RECORD, and R or O (the record at OTHER) plus a field's place.
export const R = RECORD >> 2;
export const O = OTHER >> 2;
export const CYCLE = R, YEAR = R + 1, MONTH = R + 2, DAY = R + 3;
export const VALID = R + 4, ERROR = R + 5, JDN = R + 7;
export const VALID_AT = 4, ERROR_AT = 5;

// UTF-8 takes at most three bytes for one UTF-16 unit.
const TEXT_BYTES = 3 * MAX_TEXT_LENGTH + 1;
// The memory grows here, at load, if ever (the engine allocates nothing), so
// the views made below stay valid: reading memory.buffer on every call would
// cost more than the conversion.
const short = TEXT + TEXT_BYTES - memory.buffer.byteLength;
if (short > 0) memory.grow(Math.ceil(short / PAGE));
/** The memory as int32: `heap[JDN]` is the record's JDN. */
export const heap = new Int32Array(memory.buffer);
const text = new Uint8Array(memory.buffer, TEXT, TEXT_BYTES);
export const formatted = new Uint8Array(memory.buffer, FORMATTED, FORMAT_MAX_TEXT + 1);

// The names of a date and of its fields in a message, made once: a message
// is only written for a bad value.
const fieldNames = (what, field) => Object.freeze({
  what, cycle: `${field}.cycle`, year: `${field}.year`, month: `${field}.month`, day: `${field}.day`,
});
export const DATE = fieldNames('the date', 'date');
export const FROM = fieldNames('from', 'from');
export const TO = fieldNames('to', 'to');

/**
 * Writes a zun date into the record at index `at` (RECORD's by default); every
 * field is checked before any is written. `names` (DATE, FROM or TO) names the
 * date and its fields in a message.
 */
export function putDate(date, at = R, names = DATE) {
  record(date, names.what);
  const cycle = int32(date.cycle, names.cycle);
  const year = int32(date.year, names.year);
  const month = int32(date.month, names.month);
  const day = int32(date.day, names.day);
  heap[at] = cycle;
  heap[at + 1] = year;
  heap[at + 2] = month;
  heap[at + 3] = day;
}

/** The date of the record at index `at` (RECORD's by default), as a new object. */
export function readDate(at = R) {
  return { cycle: heap[at], year: heap[at + 1], month: heap[at + 2], day: heap[at + 3] };
}

/** Throws the status of the record at index `at` unless the last call accepted its date. */
export function check(at = R) {
  if (heap[at + VALID_AT] !== 1) throw new ZunError(heap[at + ERROR_AT]);
}

const encoder = new TextEncoder();

/**
 * Writes a string for the engine: as UTF-8 at TEXT, with a NUL after it. The
 * caller has checked that it has at most MAX_TEXT_LENGTH UTF-16 units.
 */
export function putText(value) {
  const { written } = encoder.encodeInto(value, text);
  text[written] = 0;
}
