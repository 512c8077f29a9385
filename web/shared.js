// What both views of the page use: a date's text, Gregorian dates in ISO 8601
// form, a failure as a status name and a message, and the buttons that lead to
// the month or year before and after the one shown.
import * as zun from 'zun';

export const $ = (id) => document.getElementById(id);

export const dateText = (d) => `${d.cycle}-${d.year}-${d.month}-${d.day}`;

const pad = (n, width) => String(Math.abs(n)).padStart(width, '0');
// ISO 8601 years: 0 to 9999 as four digits; earlier ones with '-' and later
// ones with '+', each with at least four digits.
const yearSign = (year) => (year < 0 ? '-' : year > 9999 ? '+' : '');
export const isoGregorian = (g) => `${yearSign(g.year)}${pad(g.year, 4)}-${pad(g.month, 2)}-${pad(g.day, 2)}`;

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
