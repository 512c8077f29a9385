// The checks of the arguments, before anything reaches the module's memory, and
// the form in which a message shows an input. A good value costs one
// comparison.

/**
 * The longest date text that `parse` takes, in UTF-16 code units (a string's
 * `length`); a longer one is a RangeError, refused before it is copied into
 * the module's memory, so that the memory stays as it was at load (WebAssembly
 * memory never shrinks). Every date text of the calendar is far shorter.
 */
export const MAX_TEXT_LENGTH = 4096;

const INT32_MIN = -2147483648;
const INT32_MAX = 2147483647;

// The most of an input that a message shows: 64 bytes of its UTF-8, cut
// before a character that would not fit whole, then SHOWN_MARK.
const SHOWN_BYTES = 64;
const SHOWN_MARK = '...';

// The head of a text for a message: the whole text, or its cut head.
function cutText(value) {
  let bytes = 0;
  let end = 0;
  for (const character of value) {
    const point = character.codePointAt(0);
    // A lone surrogate goes to UTF-8 as U+FFFD, three bytes.
    bytes += point < 0x80 ? 1 : point < 0x800 ? 2 : point < 0x10000 ? 3 : 4;
    if (bytes > SHOWN_BYTES) return { head: value.slice(0, end), cut: true };
    end += character.length;
  }
  return { head: value, cut: false };
}

/**
 * A text as the package's messages show an input: a JSON string of at most its
 * first 64 bytes of UTF-8 (cut before a character that would not fit whole),
 * followed by `...` when it was cut.
 */
export function quoteText(value) {
  const { head, cut } = cutText(String(value));
  return cut ? `${JSON.stringify(head)}${SHOWN_MARK}` : JSON.stringify(head);
}

export function describe(value) {
  if (value === null || value === undefined) return String(value);
  switch (typeof value) {
    case 'string':
      return `the string ${quoteText(value)}`;
    case 'object':
      return Array.isArray(value) ? 'an array' : 'an object';
    case 'function':
      return 'a function';
    case 'symbol':
      return 'a symbol';
    case 'bigint': {
      const { head, cut } = cutText(String(value));
      return `the bigint ${cut ? `${head}${SHOWN_MARK}` : `${head}n`}`;
    }
    default:
      return `the ${typeof value} ${value}`;
  }
}

// A number that is an integer from INT32_MIN to INT32_MAX (-0 included, as
// Number.isInteger has it): one comparison, whether V8 holds the value as a
// small integer or, beyond +-2^30, as a heap number.
const isInt32 = (value) => typeof value === 'number' && (value | 0) === value;

export function int32(value, name) {
  if (isInt32(value)) return value;
  if (typeof value !== 'number') throw new TypeError(`zun: ${name} must be a number, got ${describe(value)}`);
  throw new RangeError(`zun: ${name} must be an integer from ${INT32_MIN} to ${INT32_MAX}, got ${value}`);
}

export function record(value, name) {
  if (typeof value !== 'object' || value === null) {
    throw new TypeError(`zun: ${name} must be an object, got ${describe(value)}`);
  }
  return value;
}

export function checkText(value, name) {
  if (typeof value !== 'string') throw new TypeError(`zun: ${name} must be a string, got ${describe(value)}`);
  if (value.includes('\0')) throw new TypeError(`zun: ${name} must not hold a NUL character`);
}

// One of a few words: a string that is not one of them is a RangeError, a
// value that is no string a TypeError.
export function word(value, name, words) {
  if (typeof value === 'string' && words.includes(value)) return value;
  const list = words.map((w) => `'${w}'`).join(' or ');
  if (typeof value !== 'string') throw new TypeError(`zun: ${name} must be ${list}, got ${describe(value)}`);
  throw new RangeError(`zun: ${name} must be ${list}, got ${describe(value)}`);
}
