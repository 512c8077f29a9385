// What the package's suites share: the package by either of its entries, the
// shared tables of tests/fixture/ read as rows, an outcome as a status name,
// and a list of differences that reports the first few.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

/**
 * The package of the folder ZUN_JS_PACKAGE, by its entry ZUN_JS_ENTRY:
 * index.js (the default), the ES module, imported; index.cjs, the CommonJS
 * entry that the build makes from it, required.
 */
export async function loadPackage() {
  const entry = join(process.env.ZUN_JS_PACKAGE, process.env.ZUN_JS_ENTRY ?? 'index.js');
  if (entry.endsWith('.cjs')) return createRequire(import.meta.url)(entry);
  return import(pathToFileURL(entry).href);
}

// An ISO 8601 date of the tables, as { year, month, day }.
function isoDate(text) {
  const [, year, month, day] = /^([+-]?\d+)-(\d\d)-(\d\d)$/.exec(text);
  return { year: Number(year), month: Number(month), day: Number(day) };
}

// A value of the tables: tab-separated, '-' for a column that the kind of row
// leaves empty.
function fixtureValue(column, text) {
  if (text === '-') return undefined;
  switch (column) {
    case 'kind':
    case 'op':
    case 'status':
    case 'strict':
      return text;
    case 'text':
    case 'pattern':
    case 'message':
      return JSON.parse(text);
    case 'gregorian':
      return text === 'none' ? null : isoDate(text);
    case 'date':
      return isoDate(text);
    case 'month_length':
      return text.startsWith('ERR_') ? text : Number(text);
    default:
      return Number(text);
  }
}

/**
 * The rows of a table of tests/fixture/ ('#' comments, a header line naming
 * the columns), each with its line; a Gregorian date also as the table
 * writes it (gregorianText).
 */
export function readTable(path) {
  const table = [];
  let columns;
  readFileSync(path, 'utf8').split('\n').forEach((line, index) => {
    if (line === '' || line.startsWith('#')) return;
    const fields = line.split('\t');
    if (!columns) {
      columns = fields;
      return;
    }
    assert.equal(fields.length, columns.length, `${path} line ${index + 1}`);
    const row = Object.fromEntries([['line', index + 1], ...columns.map((c, i) => [c, fixtureValue(c, fields[i])])]);
    if (row.gregorian) row.gregorianText = fields[columns.indexOf('gregorian')];
    table.push(row);
  });
  return table;
}

// A date of the package (an object that prints as its date text) as its
// fields; any other value as it is.
const asFields = (value) => (value !== null && typeof value === 'object' &&
  Object.getPrototypeOf(value) !== Object.prototype && 'cycle' in value && typeof value.toJSON === 'function'
  ? { ...value } : value);

/**
 * A value as the suites show and compare it: JSON, with a date of the package
 * as its fields, not its date text, so that it compares with a date written
 * { cycle, year, month, day }.
 */
export const show = (value) => JSON.stringify(value, function fields(key, shown) {
  const original = asFields(this[key]);
  return original === this[key] ? shown : original;
});

/** Asserts that a date has the fields of another date, or of a { cycle, year, month, day }. */
export function assertDate(got, want, message) {
  assert.deepEqual(asFields(got), asFields(want), message);
}
export const dateOf = ({ cycle, year, month, day }) => ({ cycle, year, month, day });

/**
 * Runs fn: { code: 'ERR_NONE', value } with its result, or { code } with the
 * status name of the ZunError it throws (ZunError the package's class).
 */
export function outcomeOf(ZunError) {
  return (fn) => {
    try {
      return { code: 'ERR_NONE', value: fn() };
    } catch (error) {
      if (!(error instanceof ZunError)) throw error;
      return { code: error.code };
    }
  };
}

/**
 * Collects differences and reports the first few, so that a fault in a sweep
 * of 600000 days reads as a short list.
 */
export function differences() {
  const found = [];
  return {
    check(same, what) {
      if (!same && found.length < 20) found.push(what());
    },
    done() {
      assert.deepEqual(found, []);
    },
  };
}

/** Compares an outcome with the status and, on success, the value expected. */
export function expectOutcome(diff, what, got, code, value) {
  const want = code === 'ERR_NONE' ? { code, value } : { code };
  diff.check(show(got) === show(want), () => `${what} = ${show(got)}, expected ${show(want)}`);
}
