// The year view: the 12 or 13 months of a date's year at a glance, each with
// its name, the weekday of its first day, its length and its days under their
// weekdays, Monday first; the date shown and today marked; buttons to the year
// before and after (the same month and day, moved to fit) and back to the
// month. The months, their first days and their lengths come from the
// package's arithmetic, one month after another from the first of the year.
import * as zun from 'zun';
import { $, dateText, neighbour, setNeighbour, WEEKDAYS } from './shared.js';

const sameDay = (a, b) => a !== null && a.cycle === b.cycle && a.year === b.year && a.month === b.month &&
  a.day === b.day;

// One month: its first day, its length, and the date shown and today, each
// marked where it falls in the month.
function monthCard(first, length, date, today) {
  const li = document.createElement('li');
  li.className = 'month-card';
  li.dataset.month = String(first.month);
  li.dataset.length = String(length);
  const firstWeekday = zun.weekday(first);
  li.dataset.firstWeekday = String(firstWeekday);

  const name = document.createElement('a');
  name.className = 'month-name';
  name.href = `?date=${encodeURIComponent(dateText(first))}`;
  name.textContent = zun.format(first, '%B');
  const number = document.createElement('span');
  number.className = 'month-number';
  number.textContent = String(first.month);
  const heading = document.createElement('h3');
  heading.append(name, ' ', number);

  const facts = document.createElement('p');
  facts.className = 'month-facts';
  const weekdayName = document.createElement('span');
  weekdayName.className = 'first-weekday';
  weekdayName.textContent = zun.format(first, '%A');
  const lengthText = document.createElement('span');
  lengthText.className = 'month-length';
  lengthText.textContent = `${length} days`;
  facts.append('from ', weekdayName, ' \u00b7 ', lengthText);

  const letters = document.createElement('div');
  letters.className = 'mini-weekdays';
  letters.setAttribute('aria-hidden', 'true');
  for (const name of WEEKDAYS) {
    const span = document.createElement('span');
    span.textContent = name[0];
    letters.append(span);
  }

  const days = document.createElement('ol');
  days.className = 'mini-grid';
  for (let day = 1; day <= length; ++day) {
    const d = { ...first, day };
    const cell = document.createElement('li');
    cell.dataset.day = String(day);
    const link = document.createElement('a');
    link.href = `?date=${encodeURIComponent(dateText(d))}`;
    link.title = zun.format(d, '%A %-d %B %Y');
    link.textContent = String(day);
    if (sameDay(date, d)) cell.classList.add('selected');
    if (sameDay(today, d)) {
      cell.classList.add('today');
      li.classList.add('today');
      link.setAttribute('aria-current', 'date');
      link.title += ', today';
    }
    cell.append(link);
    days.append(cell);
  }
  // Columns are weekdays, Monday first: the first day's ISO weekday is its column.
  days.firstElementChild.style.gridColumnStart = String(firstWeekday);

  li.append(heading, facts, letters, days);
  return li;
}

// The year's number, with the cycle where it differs from the year shown.
function yearLabel(current) {
  return (target) => zun.format(target, target.cycle === current.cycle ? '%Y' : '%Y, cycle %K');
}

/**
 * Shows the year of a date, with today (a zun date, or null) marked where it
 * falls in it; throws for a date the calendar refuses.
 */
export function showYear(date, today) {
  const first = zun.startOf(date, 'year'); // throws for a date the calendar refuses
  const last = zun.endOf(date, 'year');
  const cards = [];
  // Month after month from the first, up to the year's last: 12 or 13.
  for (let month = first; ; month = zun.addMonths(month, 1)) {
    cards.push(monthCard(month, zun.endOf(month, 'month').day, date, today));
    if (month.month === last.month) break;
  }
  $('months').replaceChildren(...cards);

  const long = zun.isLongYear(date.year);
  $('year-title').textContent = zun.format(date, 'Year %Y, cycle %K');
  $('year-months').textContent = `${cards.length} months`;
  $('year-days').textContent = `${zun.dayOfYear(last)} days`;
  $('year-long').textContent = long ? 'a long year' : 'a short year';

  const label = yearLabel(date);
  setNeighbour($('prev-year'), neighbour(() => zun.addYears(date, -1)), label);
  setNeighbour($('next-year'), neighbour(() => zun.addYears(date, 1)), label);
  $('to-month').dataset.date = dateText(date);
  $('to-month').querySelector('span').textContent = zun.format(date, '%B');
  $('year').hidden = false;
  $('year').dataset.date = dateText(date);
}
