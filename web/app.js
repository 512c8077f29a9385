// The month page: shows the month of a date as a grid of days, each with its
// weekday, Gregorian date and JDN. The date comes from the query string
// (?date=5-540-1-1 or ?gregorian=2001-01-24) or from the form, which writes the
// query string. Names and numbers are written by the package's format, the
// formatter of every zun host, and go into the page as text, never as HTML.

const $ = (id) => document.getElementById(id);
const form = $('pick');
const input = $('date-input');

function setState(state) {
  document.body.dataset.state = state;
}

function showError(code, message) {
  $('error-code').textContent = code;
  $('error-message').textContent = message;
  $('error').hidden = false;
  input.setAttribute('aria-invalid', 'true');
}

function clearError() {
  $('error').hidden = true;
  input.removeAttribute('aria-invalid');
}

let zun;
try {
  zun = await import('zun');
} catch (error) {
  showError('ERR_LOAD', `the calendar engine did not load: ${error.message}`);
  $('placeholder').textContent = 'The calendar engine is not available.';
  setState('error');
}

const MONTHS = ['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August',
  'September', 'October', 'November', 'December'];

const dateText = (d) => `${d.cycle}-${d.year}-${d.month}-${d.day}`;
const pad = (n, width) => String(Math.abs(n)).padStart(width, '0');
// ISO 8601 years: 0 to 9999 as four digits; earlier ones with '-' and later
// ones with '+', each with at least four digits.
const yearSign = (year) => (year < 0 ? '-' : year > 9999 ? '+' : '');
const isoGregorian = (g) => `${yearSign(g.year)}${pad(g.year, 4)}-${pad(g.month, 2)}-${pad(g.day, 2)}`;

// A Gregorian date written year-month-day; the year may carry a sign
// (astronomical years: 0 is 1 BC, -1 is 2 BC).
function readGregorian(text) {
  const match = /^\s*([+-]?\d{1,7})-(\d{1,2})-(\d{1,2})\s*$/.exec(text);
  // The text as the package shows an input: at most 64 bytes of it, then '...'.
  if (!match) throw new RangeError(`${zun.quoteText(text)} is not a Gregorian date written year-month-day`);
  return { year: Number(match[1]), month: Number(match[2]), day: Number(match[3]) };
}

// The date that the query string names, and the text that the input shows.
function requested(params) {
  if (params.has('gregorian')) {
    const text = params.get('gregorian');
    return { kind: 'gregorian', text, date: () => zun.fromGregorian(readGregorian(text)) };
  }
  if (params.has('date')) {
    const text = params.get('date');
    return { kind: 'zun', text, date: () => zun.parse(text) };
  }
  // Today, in the browser's time zone.
  const now = new Date();
  const today = { year: now.getFullYear(), month: now.getMonth() + 1, day: now.getDate() };
  return { kind: 'gregorian', text: isoGregorian(today), date: () => zun.fromGregorian(today) };
}

function describeError(error) {
  if (error instanceof zun.ZunError) return [error.code, error.message];
  return [error.name, error.message.replace(/^zun: /, '')];
}

// The first day of the month before and after, or null where the calendar
// can give no JDN (beyond cycles -3300 and 3300).
function neighbour(jdn) {
  const d = { ...zun.fromJdn(jdn), day: 1 };
  try {
    zun.toJdn(d);
    return d;
  } catch {
    return null;
  }
}

// The month's name, with the year and the cycle where they differ from the
// month shown.
function setNeighbour(button, target, current) {
  button.disabled = target === null;
  button.dataset.date = target ? dateText(target) : '';
  let label = 'none';
  if (target !== null) {
    if (target.cycle !== current.cycle) label = zun.format(target, '%B %Y, cycle %K');
    else if (target.year !== current.year) label = zun.format(target, '%B %Y');
    else label = zun.format(target, '%B');
  }
  button.querySelector('span').textContent = label;
}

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
    li.dataset.gregorian = isoGregorian(g);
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

function showMonth(date) {
  const first = { ...date, day: 1 };
  const firstJdn = zun.toJdn(first); // throws for a date the calendar refuses
  zun.toJdn(date);
  const length = zun.monthLength(date);
  const long = zun.isLongYear(date.year);

  $('title').textContent = zun.format(date, '%B %Y, cycle %K');
  $('length').textContent = `${length} days`;
  $('year-kind').textContent = long ? `year ${date.year} is long (13 months)` : `year ${date.year} is short (12 months)`;

  const cells = [];
  for (let day = 1; day <= length; ++day) {
    const cell = dayCell({ ...date, day }, firstJdn + day - 1, day === date.day);
    cells.push(cell);
  }
  // Columns are weekdays, Monday first: the first day's ISO weekday is its column.
  cells[0].style.gridColumnStart = zun.format(first, '%u');
  $('grid').replaceChildren(...cells);

  setNeighbour($('prev'), neighbour(firstJdn - 1), date);
  setNeighbour($('next'), neighbour(firstJdn + length), date);
  $('month').hidden = false;
  $('month').dataset.date = dateText(date);
  $('placeholder').hidden = true;
}

function render() {
  const request = requested(new URLSearchParams(location.search));
  input.value = request.text;
  form.elements.kind.value = request.kind;
  try {
    const date = request.date();
    showMonth(date);
    clearError();
    document.title = `zun calendar: ${dateText(date)}`;
    setState('month');
  } catch (error) {
    const [code, message] = describeError(error);
    showError(code, message);
    $('month').hidden = true;
    $('placeholder').hidden = false;
    $('placeholder').textContent = 'No month to show for this date.';
    setState('error');
  }
}

function go(params) {
  history.pushState(null, '', `?${new URLSearchParams(params)}`);
  render();
}

if (zun) {
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    go({ [form.elements.kind.value === 'gregorian' ? 'gregorian' : 'date']: input.value });
  });
  for (const id of ['prev', 'next']) {
    $(id).addEventListener('click', (event) => go({ date: event.currentTarget.dataset.date }));
  }
  $('grid').addEventListener('click', (event) => {
    const link = event.target.closest('a');
    if (!link) return;
    event.preventDefault();
    go({ date: new URL(link.href).searchParams.get('date') });
  });
  addEventListener('popstate', render);
  render();
}
