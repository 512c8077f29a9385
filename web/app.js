// The month page: shows the month of a date as a grid of days (month.js), or
// its year as its months at a glance (year.js). The date comes from the query
// string (?date=5-540-1-1 or ?gregorian=2001-01-24, and view=year for the
// year; a query without a date shows today) or from the form and its today
// button, which write the query string. The package does the
// rest: date texts and Gregorian dates are read by its parse and parseGregorian
// (the readers of every zun host), names, numbers and texts written by its
// format (their formatter), dates moved by its arithmetic; and everything goes
// into the page as text, never as HTML.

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

// The package, and the views on it, which import it by name.
let zun;
let page;
try {
  zun = await import('zun');
  const [shared, month, year] = await Promise.all([import('./shared.js'), import('./month.js'), import('./year.js')]);
  page = { ...shared, ...month, ...year };
} catch (error) {
  showError('ERR_LOAD', `the calendar engine did not load: ${error.message}`);
  $('placeholder').textContent = 'The calendar engine is not available.';
  setState('error');
}

// Today's zun date: the package's today(), the local calendar date of the
// browser's clock, in its time zone.
function today() {
  return zun.today();
}

// The date that the query string names, the text that the input shows, and
// the view: 'year' or 'month'.
function requested(params) {
  const view = params.get('view') === 'year' ? 'year' : 'month';
  if (params.has('gregorian')) {
    const text = params.get('gregorian');
    return { kind: 'gregorian', text, view, date: () => zun.parseGregorian(text) };
  }
  if (params.has('date')) {
    const text = params.get('date');
    return { kind: 'zun', text, view, date: () => zun.parse(text) };
  }
  const date = today();
  return { kind: 'gregorian', text: page.isoGregorian(date), view, date: () => date };
}

function render() {
  const request = requested(new URLSearchParams(location.search));
  input.value = request.text;
  form.elements.kind.value = request.kind;
  $('month').hidden = true;
  $('year').hidden = true;
  try {
    const date = request.date();
    if (request.view === 'year') {
      page.showYear(date, today());
      document.title = `zun calendar: year ${date.year} of cycle ${date.cycle}`;
    } else {
      page.showMonth(date);
      document.title = `zun calendar: ${page.dateText(date)}`;
    }
    clearError();
    $('placeholder').hidden = true;
    setState(request.view);
  } catch (error) {
    const [code, message] = page.describeError(error);
    showError(code, message);
    $('month').hidden = true;
    $('year').hidden = true;
    $('placeholder').hidden = false;
    $('placeholder').textContent = `No ${request.view} to show for this date.`;
    setState('error');
  }
}

function go(params) {
  history.pushState(null, '', `?${new URLSearchParams(params)}`);
  render();
}

// A click on a link of the view goes to the date it names, in the month view.
function followLinks(container) {
  container.addEventListener('click', (event) => {
    const link = event.target.closest('a');
    if (!link) return;
    event.preventDefault();
    go({ date: new URL(link.href).searchParams.get('date') });
  });
}

// The view to stay in: the year where it is shown, else the month.
const sameView = () => (document.body.dataset.state === 'year' ? { view: 'year' } : {});

if (page) {
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    const kind = form.elements.kind.value === 'gregorian' ? 'gregorian' : 'date';
    go({ [kind]: input.value, ...sameView() });
  });
  // Today's month, or its year in the year view, named by its date text.
  $('today').addEventListener('click', () => go({ date: page.dateText(today()), ...sameView() }));
  const buttons = [['prev', 'month'], ['next', 'month'], ['to-year', 'year'],
    ['prev-year', 'year'], ['next-year', 'year'], ['to-month', 'month']];
  for (const [id, view] of buttons) {
    $(id).addEventListener('click', (event) => {
      const { date } = event.currentTarget.dataset;
      go(view === 'year' ? { date, view } : { date });
    });
  }
  followLinks($('grid'));
  followLinks($('months'));
  addEventListener('popstate', render);
  render();
}
