// What both views of the page use: a date's text and its Gregorian date in
// ISO 8601 form, both written by the package's format, the names of the
// weekdays, a failure as a status name and a message, and the buttons that
// lead to the month or year before and after the one shown.
import * as zun from 'zun';

export const $ = (id) => document.getElementById(id);

/** The date text cycle-year-month-day, which zun.parse reads back. */
export const dateText = (date) => zun.format(date, '%K-%Y-%-m-%-d');

/** The date's Gregorian date in ISO 8601 form; ERR_CE_RANGE before 1 March -4800. */
export const isoGregorian = (date) => zun.format(date, '%i');

/** The names of the weekdays, Monday first, as format's %A writes them. */
export const WEEKDAYS = (() => {
  const names = [];
  for (let jdn = 0; jdn < 7; ++jdn) {
    const date = zun.fromJdn(jdn);
    names[zun.weekday(date) - 1] = zun.format(date, '%A');
  }
  return Object.freeze(names);
})();

export function describeError(error) {
  if (error instanceof zun.ZunError) return [error.code, error.message];
  return [error.name, error.message.replace(/^zun: /, '')];
}

// The date that `move` gives (a month or a year on, by the package), or null
// where the calendar ends (beyond cycles -3300 and 3300).
export function neighbour(move) {
  try {
    return move();
  } catch (error) {
    if (error instanceof zun.ZunError) return null;
    throw error;
  }
}

// A button to a neighbour, named by `label(target)`, or disabled where there is none.
export function setNeighbour(button, target, label) {
  button.disabled = target === null;
  button.dataset.date = target ? dateText(target) : '';
  button.querySelector('span').textContent = target === null ? 'none' : label(target);
}
