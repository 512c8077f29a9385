// The status codes and the formatter's failures by name, and the error that
// names one, from the lists of zun.h and zun_format.h that the build writes
// into header.js.
import { FORMAT_ERROR_LIST, STATUS_LIST } from './header.js';

const CODES = [...STATUS_LIST, ...FORMAT_ERROR_LIST];
const STATUS_NAMES = new Map(CODES.map(([value, name]) => [value, name]));
const STATUS_MESSAGES = new Map(CODES.map(([value, , message]) => [value, message]));
const byName = (list) => Object.freeze(Object.fromEntries(list.map(([value, name]) => [name, value])));

/** The status codes by name: `status.ERR_DAY_RANGE === 4`. */
export const status = byName(STATUS_LIST);

/**
 * The failures of `format` for a bad pattern and of `parse` for a text of
 * another form or one that its pattern does not read, by name:
 * `formatErrors.ERR_PATTERN_DIRECTIVE === 101`, `formatErrors.ERR_TEXT_FORM === 104`.
 */
export const formatErrors = byName(FORMAT_ERROR_LIST);

/**
 * A date or a text that the calendar refuses, or a pattern that `format` or
 * `parse` refuses; `code` names the status, `status` is its number.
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
