// The month view: the month of a date as a grid of days, Monday first, each
// with its weekday, Gregorian date and JDN, and the buttons to the month before
// and after it (the same day, moved to fit a shorter month) and to its year.
import * as zun from 'zun';
import { $, dateText, describeError, isoGregorian, neighbour, setNeighbour, WEEKDAYS } from './shared.js';

const MONTHS = ['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August',
  'September', 'October', 'November', 'December'];

// The headings of the grid's columns: the weekdays' names cut to three letters.
document.querySelector('#month .weekdays').replaceChildren(...WEEKDAYS.map((name) => {
  const span = document.createElement('span');
  span.textContent = name.slice(0, 3);
  return span;
}));

function dayCell(date, jdn, selected) {
  const li = document.createElement('li');
  li.className = selected ? 'day selected' : 'day';
  li.dataset.jdn = String(jdn);
  li.dataset.day = String(date.day);
  const link = document.createElement('a');
  link.href = `?date=${encodeURIComponent(dateText(date))}`;
  link.title = zun.format(date, '%A %-d %B %Y, cycle %K');
  const number = document.createElement('span');
  number.className = 'number';
  number.textContent = String(date.day);
  const weekday = document.createElement('span');
  weekday.className = 'weekday';
  weekday.textContent = zun.format(date, '%A');
  const gregorian = document.createElement('span');
  gregorian.className = 'gregorian';
  try {
    const g = zun.toGregorian(date);
    li.dataset.gregorian = isoGregorian(date);
    gregorian.textContent = `${g.day} ${MONTHS[g.month - 1].slice(0, 3)} ${g.year}`;
    gregorian.title = `${g.day} ${MONTHS[g.month - 1]} ${g.year}`;
  } catch (error) {
    // Days before 1 March -4800 have no Gregorian date in the library.
    gregorian.textContent = '\u2014';
    gregorian.title = describeError(error).join(': ');
  }
  const jdnText = document.createElement('span');
  jdnText.className = 'jdn';
  jdnText.textContent = `JDN ${jdn}`;
  link.append(number, weekday, gregorian, jdnText);
  li.append(link);
  return li;
}

// The month's name, with the year and the cycle where they differ from the
// month shown.
function monthLabel(current) {
  return (target) => {
    if (target.cycle !== current.cycle) return zun.format(target, '%B %Y, cycle %K');
    if (target.year !== current.year) return zun.format(target, '%B %Y');
    return zun.format(target, '%B');
  };
}

/** Shows the month of a date; throws for a date the calendar refuses. */
export function showMonth(date) {
  const first = zun.startOf(date, 'month'); // throws for a date the calendar refuses
  const firstJdn = zun.toJdn(first);
  const length = zun.endOf(date, 'month').day;
  const long = zun.isLongYear(date.year);

  $('title').textContent = zun.format(date, '%B %Y, cycle %K');
  $('length').textContent = `${length} days`;
  $('year-kind').textContent = long ? `year ${date.year} is long (13 months)` : `year ${date.year} is short (12 months)`;

  const cells = [];
  for (let day = 1; day <= length; ++day) {
    cells.push(dayCell({ ...date, day }, firstJdn + day - 1, day === date.day));
  }
  // Columns are weekdays, Monday first: the first day's ISO weekday is its column.
  cells[0].style.gridColumnStart = String(zun.weekday(first));
  $('grid').replaceChildren(...cells);

  const label = monthLabel(date);
  setNeighbour($('prev'), neighbour(() => zun.addMonths(date, -1)), label);
  setNeighbour($('next'), neighbour(() => zun.addMonths(date, 1)), label);
  $('to-year').dataset.date = dateText(date);
  $('to-year').querySelector('span').textContent = zun.format(date, '%Y');
  $('month').hidden = false;
  $('month').dataset.date = dateText(date);
}
