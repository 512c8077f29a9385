// The month page in a real browser: headless Chromium, driven over the
// DevTools protocol on a pipe, loads the page from a small server on
// 127.0.0.1 that this test starts and stops. What the page shows is compared
// with the package (the copy in the site, loaded here by Node) where the test
// has no value of its own.
// Run by CTest (js_page) with ZUN_JS_SITE (the page with the package beside
// it), ZUN_CHROMIUM, and ZUN_JS_SCREENSHOT and ZUN_JS_YEAR_SCREENSHOT (where
// the screenshots of the month and the year go; those at each width go beside
// them).
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, extname, join, resolve, sep } from 'node:path';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';

for (const name of ['ZUN_JS_SITE', 'ZUN_CHROMIUM', 'ZUN_JS_SCREENSHOT', 'ZUN_JS_YEAR_SCREENSHOT']) {
  if (!process.env[name]) throw new Error(`${name} is not set; run this test through ctest`);
}
const site = resolve(process.env.ZUN_JS_SITE);
const zun = await import(pathToFileURL(join(site, 'zun', 'index.js')).href);

// --- A static server for the site folder -----------------------------------

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
};

function serve(root) {
  const server = createServer((request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    } catch {
      path = '';
    }
    const file = resolve(root, `.${path.endsWith('/') ? `${path}index.html` : path}`);
    let body;
    try {
      if (request.method !== 'GET' || !file.startsWith(root + sep)) throw new Error('refused');
      body = readFileSync(file);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    response.writeHead(200, { 'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-store' });
    response.end(body);
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}

// --- A DevTools protocol client over --remote-debugging-pipe ---------------
// Chromium reads commands from its fd 3 and writes replies and events to its
// fd 4, each a JSON text ended by a NUL byte.

function launch(executable) {
  const profile = mkdtempSync(join(tmpdir(), 'zun-chromium-'));
  const flags = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--no-default-browser-check',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-extensions', '--disable-dev-shm-usage', '--hide-scrollbars', '--mute-audio',
    `--user-data-dir=${profile}`, '--remote-debugging-pipe',
  ];
  // Chromium's sandbox refuses to run as root.
  if (process.getuid?.() === 0) flags.push('--no-sandbox');
  const child = spawn(executable, [...flags, 'about:blank'], { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
  let log = '';
  child.stderr.on('data', (chunk) => { log = (log + chunk).slice(-4000); });

  let next = 0;
  const pending = new Map();
  const waiters = new Set();
  let buffer = '';
  child.stdio[4].setEncoding('utf8');
  child.stdio[4].on('data', (chunk) => {
    buffer += chunk;
    let end;
    while ((end = buffer.indexOf('\0')) >= 0) {
      const message = JSON.parse(buffer.slice(0, end));
      buffer = buffer.slice(end + 1);
      if (message.id !== undefined) {
        const call = pending.get(message.id);
        pending.delete(message.id);
        if (message.error) call.reject(new Error(`${call.method}: ${message.error.message}`));
        else call.resolve(message.result);
      } else {
        for (const waiter of waiters) waiter(message);
      }
    }
  });
  const exited = new Promise((done) => child.on('exit', done));
  exited.then(() => {
    for (const call of pending.values()) call.reject(new Error(`chromium exited during ${call.method}:\n${log}`));
  });

  return {
    send(method, params = {}, sessionId = undefined) {
      const id = ++next;
      return new Promise((resolvePromise, reject) => {
        pending.set(id, { method, resolve: resolvePromise, reject });
        child.stdio[3].write(`${JSON.stringify({ id, method, params, sessionId })}\0`);
      });
    },
    on(listener) {
      waiters.add(listener);
    },
    async close() {
      const timer = setTimeout(() => child.kill('SIGKILL'), 5000);
      this.send('Browser.close').catch(() => {});
      await exited;
      clearTimeout(timer);
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// --- The page -------------------------------------------------------------

let server;
let browser;
let base;
let page; // { call(method, params), evaluate(expression) }
const requests = [];
const problems = [];

before(async () => {
  server = await serve(site);
  base = `http://127.0.0.1:${server.address().port}`;
  browser = launch(process.env.ZUN_CHROMIUM);
  const { targetId } = await browser.send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await browser.send('Target.attachToTarget', { targetId, flatten: true });
  browser.on((message) => {
    if (message.sessionId !== sessionId) return;
    if (message.method === 'Network.requestWillBeSent') requests.push(message.params.request.url);
    if (message.method === 'Runtime.exceptionThrown') problems.push(message.params.exceptionDetails.exception?.description ?? message.params.exceptionDetails.text);
    if (message.method === 'Runtime.consoleAPICalled' && message.params.type === 'error') {
      problems.push(message.params.args.map((arg) => arg.value ?? arg.description).join(' '));
    }
  });
  const call = (method, params) => browser.send(method, params, sessionId);
  page = {
    call,
    async evaluate(expression) {
      const { result, exceptionDetails } = await call('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
      if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
      return result.value;
    },
  };
  await call('Network.enable');
  await call('Runtime.enable');
  await call('Emulation.setDeviceMetricsOverride', { width: 1000, height: 720, deviceScaleFactor: 1, mobile: false });
});

after(async () => {
  await browser?.close();
  await new Promise((done) => (server ? server.close(done) : done()));
});

// Waits until the expression is true in the page.
async function until(expression, what) {
  const limit = Date.now() + 20000;
  for (;;) {
    if (await page.evaluate(`Boolean(${expression})`)) return;
    if (Date.now() > limit) throw new Error(`timed out waiting for ${what}: ${await page.evaluate('document.body?.innerText')}`);
    await new Promise((done) => setTimeout(done, 50));
  }
}

async function open(query) {
  await page.evaluate('document.body && delete document.body.dataset.state');
  await page.call('Page.navigate', { url: `${base}/${query}` });
  await until(`document.body && ['month', 'year', 'error'].includes(document.body.dataset.state)`, `the page ${query}`);
}

// A real click at the middle of an element of the page.
async function click(id) {
  const { x, y } = await page.evaluate(`(() => {
    const r = document.getElementById('${id}').getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  })()`);
  for (const type of ['mousePressed', 'mouseReleased']) {
    await page.call('Input.dispatchMouseEvent', { type, x, y, button: 'left', clickCount: 1 });
  }
}

// Clicks a button and waits for the view that it leads to.
async function clickTo(id, view, date) {
  await click(id);
  await until(`document.body.dataset.state === '${view}' && document.getElementById('${view}').dataset.date === '${date}'`,
    `the ${view} of ${date} after a click on #${id}`);
}

// What the page shows, read from the DOM.
const shown = () => page.evaluate(`(() => {
  const visible = (id) => !document.getElementById(id).hidden;
  return {
    state: document.body.dataset.state,
    search: location.search,
    title: document.getElementById('title').textContent,
    length: document.getElementById('length').textContent,
    yearKind: document.getElementById('year-kind').textContent,
    month: visible('month'),
    error: visible('error') ? document.getElementById('error').textContent.trim() : null,
    input: document.getElementById('date-input').value,
    days: [...document.querySelectorAll('#grid li.day')].map((li) => ({
      day: Number(li.dataset.day), jdn: Number(li.dataset.jdn), gregorian: li.dataset.gregorian,
      text: li.innerText.replace(/\\s+/g, ' ').trim(),
    })),
    prev: document.querySelector('#prev span').textContent,
    next: document.querySelector('#next span').textContent,
  };
})()`);

function assertConsecutive(days, firstJdn) {
  days.forEach((d, k) => {
    assert.equal(d.day, k + 1);
    assert.equal(d.jdn, firstJdn + k);
  });
}

test('?date=5-540-1-1 shows a grid of 30 days beginning on Wednesday 24 January 2001, JDN 2451934', async () => {
  await open('?date=5-540-1-1');
  const view = await shown();
  assert.equal(view.state, 'month');
  assert.equal(view.error, null);
  assert.equal(view.input, '5-540-1-1');
  assert.equal(view.title, 'Astarte 540, cycle 5');
  assert.equal(view.length, '30 days');
  assert.match(view.yearKind, /is long/);
  assert.equal(view.days.length, 30);
  assertConsecutive(view.days, 2451934);
  assert.deepEqual(view.days[0], { day: 1, jdn: 2451934, gregorian: '2001-01-24', text: '1 Wednesday 24 Jan 2001 JDN 2451934' });
  assert.equal(view.days[29].gregorian, '2001-02-22');
  assert.equal(view.days[29].text, '30 Thursday 22 Feb 2001 JDN 2451963');
  // 24 January 2001 was a Wednesday: the third column.
  assert.equal(await page.evaluate(`getComputedStyle(document.querySelector('#grid li')).gridColumnStart`), '3');
  // The neighbours by name: the last month of year 539 (a short year), and Bast.
  assert.deepEqual([view.prev, view.next], ['Lakshmi 539', 'Bast']);

  const { data } = await page.call('Page.captureScreenshot', { format: 'png' });
  writeFileSync(process.env.ZUN_JS_SCREENSHOT, Buffer.from(data, 'base64'));
});

test('the next button moves to month 2, the previous one back', async () => {
  await open('?date=5-540-1-1');
  await click('next');
  await until(`document.getElementById('month').dataset.date === '5-540-2-1'`, 'month 2');
  let view = await shown();
  assert.equal(view.search, '?date=5-540-2-1');
  assert.equal(view.title, 'Bast 540, cycle 5');
  assert.equal(view.days[0].jdn, 2451964);
  assert.equal(view.days[0].gregorian, '2001-02-23');
  assertConsecutive(view.days, 2451964);
  assert.equal(view.length, `${view.days.length} days`);

  await click('prev');
  await until(`document.getElementById('month').dataset.date === '5-540-1-1'`, 'month 1 again');
  view = await shown();
  assert.equal(view.days[0].jdn, 2451934);
});

test('a bad date shows its status name and a message beside the input', async () => {
  await open('?date=5-540-1-31');
  const view = await shown();
  assert.equal(view.state, 'error');
  assert.equal(view.month, false);
  assert.match(view.error, /^ERR_DAY_RANGE \S/);
  assert.equal(view.input, '5-540-1-31');
  // Something else that is no date at all, and a Gregorian day that does not exist.
  await open('?date=hello');
  assert.match((await shown()).error, /^ERR_SEPARATOR_COUNT /);
  await open('?gregorian=2001-02-29');
  assert.match((await shown()).error, /^RangeError /);
  // Gregorian dates are read as every host reads them: in ISO 8601 form only.
  for (const text of ['2001-1-24', '%202001-01-24', '12345-01-01']) {
    await open(`?gregorian=${text}`);
    assert.match((await shown()).error, /^RangeError .* is not a Gregorian date written year-month-day$/, text);
  }
});

test('?gregorian=2001-01-24 shows the same month, with that day selected', async () => {
  await open('?gregorian=2001-01-24');
  const view = await shown();
  assert.equal(view.title, 'Astarte 540, cycle 5');
  assert.equal(await page.evaluate(`document.querySelector('#grid li.selected').dataset.jdn`), '2451934');
});

test('each day stands under the heading of its weekday, Monday first, across the ends of the week and the cycle', async () => {
  // Months that begin on every weekday, and the month before and after a cycle begins.
  for (const date of ['5-540-1-1', '5-540-2-1', '5-540-3-1', '5-540-4-1', '5-540-5-1', '5-540-6-1', '5-540-7-1',
    '5-1-1-1', '4-1689-13-1', '-3300-1-1-1']) {
    await open(`?date=${date}`);
    // Each cell's weekday, and the heading of the column that it stands in, by place on the page.
    const columns = await page.evaluate(`(() => {
      const headings = [...document.querySelectorAll('.weekdays span')].map((span) => ({
        name: span.textContent, x: span.getBoundingClientRect().x, width: span.getBoundingClientRect().width }));
      return [...document.querySelectorAll('#grid li')].map((li) => {
        const r = li.getBoundingClientRect();
        const under = headings.find((h) => Math.abs(h.x + h.width / 2 - (r.x + r.width / 2)) < 2);
        return [li.querySelector('.weekday').textContent, under?.name];
      });
    })()`);
    assert.ok(columns.length >= 28, date);
    for (const [weekday, heading] of columns) assert.equal(weekday.slice(0, 3), heading, date);
  }
  // JDN 0 was a Monday, the day before it a Sunday.
  await open('?date=1-582-12-1');
  const view = await shown();
  assert.equal(view.days[19].text, '20 Monday 24 Nov -4713 JDN 0');
  assert.equal(view.days[18].text, '19 Sunday 23 Nov -4713 JDN -1');
});

test('what the page writes goes in as text, never as HTML', async () => {
  await open(`?gregorian=${encodeURIComponent('<b id="injected">x</b>')}`);
  const view = await shown();
  assert.equal(view.state, 'error');
  assert.match(view.error, /^RangeError "<b id=\\"injected\\">x<\/b>" is not a Gregorian date/);
  assert.equal(await page.evaluate(`document.getElementById('injected')`), null);
});

test('a long bad text shows at most its first 64 bytes, cut between characters, then ...', async () => {
  // Typed into the form (a URL that long is refused by servers): 63 bytes, then
  // a character of two bytes that would end at byte 65, then a megabyte more.
  const submit = async (kind, text) => {
    await page.evaluate(`(() => {
      delete document.body.dataset.state;
      const form = document.getElementById('pick');
      form.elements.kind.value = '${kind}';
      document.getElementById('date-input').value = ${text};
      form.requestSubmit();
    })()`);
    await until(`['month', 'error'].includes(document.body.dataset.state)`, `the form with ${kind}`);
  };
  await open('?date=5-540-1-1');
  const head = `${'2'.repeat(63)}\u00e9`;
  await submit('gregorian', `'${head}' + 'x'.repeat(1 << 20)`);
  assert.equal((await shown()).error,
    `RangeError "${'2'.repeat(63)}"... is not a Gregorian date written year-month-day`);
  // 64 bytes in all: shown whole.
  const whole = `${'2'.repeat(62)}\u00e9`;
  await submit('gregorian', `'${whole}'`);
  assert.equal((await shown()).error, `RangeError "${whole}" is not a Gregorian date written year-month-day`);
  // A date text beyond the package's longest is refused, and shown cut too.
  await submit('zun', `'5'.repeat(1 << 20)`);
  const { error } = await shown();
  assert.ok(error.startsWith('RangeError the date text must have at most 4096 characters'), error.slice(0, 300));
  assert.ok(error.endsWith(`"${'5'.repeat(64)}"...`) && error.length < 200, error.slice(0, 300));
});

test('Gregorian dates are written in ISO 8601 form, with a sign before year 0 and after year 9999', async () => {
  // month, [day, its Gregorian date]...
  const months = [
    ['4-227-2-1', [12, '-0001-12-31'], [13, '0000-01-01']],
    ['10-93-1-1', [2, '9999-12-31'], [3, '+10000-01-01']],
    ['20-1-1-1', [1, '+26798-01-23']],
    ['1-495-1-1', [17, undefined], [18, '-4800-03-01']],
  ];
  for (const [date, ...days] of months) {
    await open(`?date=${date}`);
    const view = await shown();
    assert.equal(view.state, 'month', date);
    for (const [day, gregorian] of days) assert.equal(view.days[day - 1].gregorian, gregorian, `${date}, day ${day}`);
  }
  // The page reads back what it writes.
  await open('?gregorian=%2B10000-01-01');
  assert.equal((await shown()).input, '+10000-01-01');
  assert.equal(await page.evaluate(`document.querySelector('#grid li.selected').dataset.jdn`), '5373485');
});

test('the last Gregorian day of cycle 3300 shows its month, a later one ERR_CYCLE_RANGE', async () => {
  await open('?gregorian=%2B5568401-10-29');
  const view = await shown();
  assert.equal(view.title, 'Maat 1689, cycle 3300');
  assert.deepEqual(view.days.at(-1), { day: 29, jdn: 2035538064, gregorian: '+5568401-10-29', text: '29 Monday 29 Oct 5568401 JDN 2035538064' });
  assert.equal(await page.evaluate(`document.getElementById('next').disabled`), true);
  for (const text of ['%2B5568401-10-30', '%2B5568402-09-01', '%2B9999999-12-31']) {
    await open(`?gregorian=${text}`);
    assert.match((await shown()).error, /^ERR_CYCLE_RANGE \S/, text);
  }
});

// What the year view shows, read from the DOM.
const yearShown = () => page.evaluate(`(() => ({
  search: location.search,
  title: document.getElementById('year-title').textContent,
  facts: document.getElementById('year-facts').textContent.replace(/\\s+/g, ' ').trim(),
  months: [...document.querySelectorAll('#months li.month-card')].map((card) => ({
    month: Number(card.dataset.month),
    name: card.querySelector('.month-name').textContent,
    firstWeekday: card.querySelector('.first-weekday').textContent,
    length: card.querySelector('.month-length').textContent,
    days: [...card.querySelectorAll('.mini-grid li')].map((li) => Number(li.textContent)),
    // The column of the first day, 1 for Monday.
    column: getComputedStyle(card.querySelector('.mini-grid li')).gridColumnStart,
  })),
  selected: [...document.querySelectorAll('#months .mini-grid li.selected')].map((li) =>
    [Number(li.closest('.month-card').dataset.month), Number(li.dataset.day)]),
  today: [...document.querySelectorAll('#months [aria-current="date"]')].map((a) =>
    [Number(a.closest('.month-card').dataset.month), Number(a.closest('li').dataset.day)]),
  todayCards: [...document.querySelectorAll('#months li.month-card.today')].map((card) => Number(card.dataset.month)),
  prev: document.querySelector('#prev-year span').textContent,
  next: document.querySelector('#next-year span').textContent,
  back: document.querySelector('#to-month span').textContent,
}))()`);

const WEEKDAYS = ['Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday', 'Sunday'];

// Each month of the year view against the package: its name, the weekday of
// its first day, its length and its days; the months 1 to 12, or 13 in a long year.
function assertYear(view, cycle, year) {
  const count = zun.isLongYear(year) ? 13 : 12;
  assert.deepEqual(view.months.map((m) => m.month), Array.from({ length: count }, (_, k) => k + 1));
  let days = 0;
  for (const m of view.months) {
    const first = { cycle, year, month: m.month, day: 1 };
    const length = zun.monthLength(first);
    days += length;
    assert.equal(m.name, zun.format(first, '%B'));
    assert.equal(m.length, `${length} days`, m.name);
    assert.deepEqual(m.days, Array.from({ length }, (_, k) => k + 1), m.name);
    const weekday = zun.weekday(first);
    assert.equal(m.firstWeekday, WEEKDAYS[weekday - 1], m.name);
    assert.equal(m.column, String(weekday), m.name);
  }
  assert.equal(view.title, `Year ${year}, cycle ${cycle}`);
  assert.equal(view.facts, `${count} months · ${days} days · a ${count === 13 ? 'long' : 'short'} year`);
}

test('the year view: reached from the month and back, 13 months in a long year and 12 in a short one', async () => {
  await open('?date=5-540-1-1');
  assert.equal(await page.evaluate(`document.querySelector('#to-year span').textContent`), '540');
  await clickTo('to-year', 'year', '5-540-1-1');
  let view = await yearShown();
  assert.equal(view.search, '?date=5-540-1-1&view=year');
  assert.equal(view.months.length, 13);
  assertYear(view, 5, 540);
  // 5-540-1-1, 24 January 2001, was a Wednesday.
  assert.equal(view.months[0].firstWeekday, 'Wednesday');
  assert.deepEqual(view.selected, [[1, 1]]);
  assert.deepEqual([view.prev, view.next, view.back], ['539', '541', 'Astarte']);
  const { data } = await page.call('Page.captureScreenshot', { format: 'png', captureBeyondViewport: true,
    clip: { ...(await page.evaluate(`(() => { const r = document.documentElement.getBoundingClientRect();
      return { x: 0, y: 0, width: r.width, height: r.height }; })()`)), scale: 1 } });
  writeFileSync(process.env.ZUN_JS_YEAR_SCREENSHOT, Buffer.from(data, 'base64'));

  // A year on: 541 is short.
  await clickTo('next-year', 'year', '5-541-1-1');
  view = await yearShown();
  assert.equal(view.months.length, 12);
  assertYear(view, 5, 541);

  // Back to the month of the date, then the year again by the browser's history.
  await clickTo('to-month', 'month', '5-541-1-1');
  assert.equal((await shown()).title, 'Astarte 541, cycle 5');
  await page.evaluate('history.back()');
  await until(`document.body.dataset.state === 'year' && document.getElementById('year').dataset.date === '5-541-1-1'`, 'the year by history');
  // A month's name leads to that month.
  const name = await page.evaluate(`(() => {
    const link = document.querySelector('#months li.month-card[data-month="12"] .month-name');
    link.id = 'month-12';
    return link.textContent;
  })()`);
  await clickTo('month-12', 'month', '5-541-12-1');
  assert.equal((await shown()).title, `${name} 541, cycle 5`);
});

test('the previous and next buttons keep the day, moved to fit a shorter month or a year without month 13', async () => {
  // Month 12 of year 540 has 30 days, month 13 has 29.
  await open('?date=5-540-12-30');
  await clickTo('next', 'month', '5-540-13-29');
  assert.equal((await shown()).search, '?date=5-540-13-29');
  await clickTo('prev', 'month', '5-540-12-29');
  // By years, from month 13 into a short year: its month 12.
  await open('?date=5-540-13-29&view=year');
  await clickTo('prev-year', 'year', '5-539-12-29');
  assert.deepEqual((await yearShown()).selected, [[12, 29]]);
  // Across the cycles the label names the cycle; at their ends there is no neighbour.
  await open('?date=5-1-1-1&view=year');
  assert.equal((await yearShown()).prev, '1689, cycle 4');
  for (const [date, id] of [['3300-1689-13-1', 'next-year'], ['-3300-1-1-1', 'prev-year']]) {
    await open(`?date=${date}&view=year`);
    assert.equal(await page.evaluate(`document.getElementById('${id}').disabled`), true, date);
    assertYear(await yearShown(), Number(date.match(/^-?\d+/)[0]), Number(date.split('-').at(-3)));
  }
});

// Today's Gregorian date as the browser sees it, in its time zone. A test reads
// it before and after the page, and stops where the day changed between.
const todayInPage = () => page.evaluate(`(() => {
  const now = new Date();
  return { year: now.getFullYear(), month: now.getMonth() + 1, day: now.getDate() };
})()`);

test('today is marked in its year, on its day, and nowhere in another year', async () => {
  const before = await todayInPage();
  await open('?view=year');
  const view = await yearShown();
  const after = await todayInPage();
  if (JSON.stringify(before) !== JSON.stringify(after)) return;
  const today = zun.fromGregorian(before);
  assertYear(view, today.cycle, today.year);
  assert.deepEqual(view.today, [[today.month, today.day]]);
  assert.deepEqual(view.todayCards, [today.month]);
  assert.deepEqual(view.selected, [[today.month, today.day]]);
  await open(`?date=${today.cycle}-${today.year + (today.year < 1689 ? 1 : -1)}-1-1&view=year`);
  assert.deepEqual((await yearShown()).today, []);
});

test('the today button shows today\'s month, or its year from the year view, as the package converts the browser\'s date', async () => {
  const before = await todayInPage();
  const today = zun.fromGregorian(before);
  const text = `${today.cycle}-${today.year}-${today.month}-${today.day}`;
  // From another month, and from the error of a refused text.
  for (const start of ['?date=5-1-1-1', '?date=5-540-1-31']) {
    await open(start);
    await clickTo('today', 'month', text);
    const view = await shown();
    if (JSON.stringify(await todayInPage()) !== JSON.stringify(before)) return;
    assert.equal(view.search, `?date=${text}`, start);
    assert.equal(view.error, null, start);
    assert.equal(view.input, text, start);
    assert.equal(await page.evaluate(`document.querySelector('#grid li.selected').dataset.jdn`), String(zun.toJdn(today)), start);
  }
  await open('?date=5-1-1-1&view=year');
  await clickTo('today', 'year', text);
  const view = await yearShown();
  if (JSON.stringify(await todayInPage()) !== JSON.stringify(before)) return;
  assert.equal(view.search, `?date=${text}&view=year`);
  assertYear(view, today.cycle, today.year);
  assert.deepEqual(view.today, [[today.month, today.day]]);
  assert.deepEqual(view.selected, [[today.month, today.day]]);
});

test('a date the calendar refuses shows its status in the year view too', async () => {
  await open('?date=5-541-13-1&view=year');
  const view = await shown();
  assert.equal(view.state, 'error');
  assert.match(view.error, /^ERR_NO_MONTH_13 \S/);
  assert.equal(await page.evaluate(`document.getElementById('year').hidden`), true);
});

// --- Every width -----------------------------------------------------------

// A phone held upright, a larger phone, a tablet, a desktop.
const WIDTHS = [360, 420, 768, 1280];
const setWidth = (width) => page.call('Emulation.setDeviceMetricsOverride', { width, height: 720, deviceScaleFactor: 1, mobile: false });

// A screenshot of the whole page, beside the one that ZUN_JS_SCREENSHOT names.
async function saveScreenshot(name) {
  const size = await page.evaluate(`(() => { const r = document.documentElement.getBoundingClientRect();
    return { width: r.width, height: r.height }; })()`);
  const { data } = await page.call('Page.captureScreenshot', { format: 'png', captureBeyondViewport: true,
    clip: { x: 0, y: 0, ...size, scale: 1 } });
  writeFileSync(join(dirname(process.env.ZUN_JS_SCREENSHOT), name), Buffer.from(data, 'base64'));
}

// The page's width against its viewport's, and each grid of days as the left
// and right edges of its weekday headings, Monday first, and of its cells,
// each with its day and whether its content is wider than the cell.
const layout = () => page.evaluate(`(() => {
  const edges = (element) => {
    const r = element.getBoundingClientRect();
    return { left: r.left, right: r.right };
  };
  const cells = (items) => [...items].map((li) => ({ day: Number(li.dataset.day), ...edges(li),
    overflows: li.firstElementChild.scrollWidth > li.firstElementChild.clientWidth }));
  const grids = [];
  if (!document.getElementById('month').hidden) {
    grids.push({ month: null, headings: [...document.querySelectorAll('#month .weekdays span')].map(edges),
      cells: cells(document.querySelectorAll('#grid li')) });
  }
  for (const card of document.querySelectorAll('#months li.month-card')) {
    grids.push({ month: Number(card.dataset.month), headings: [...card.querySelectorAll('.mini-weekdays span')].map(edges),
      cells: cells(card.querySelectorAll('.mini-grid li')) });
  }
  return { scrollWidth: document.documentElement.scrollWidth, clientWidth: document.documentElement.clientWidth, grids };
})()`);

// Every cell of every grid shown has the left and right edges of its weekday's
// heading (the weekday from the package, for the month of `date` or of each
// card), its content fits in it, and the page scrolls only downwards.
function assertLayout(shape, date, what) {
  assert.ok(shape.grids.length > 0, what);
  for (const grid of shape.grids) {
    const month = grid.month ?? date.month;
    assert.equal(grid.headings.length, 7, what);
    assert.equal(grid.cells.length, zun.monthLength({ ...date, month, day: 1 }), `${what}, month ${month}`);
    for (const cell of grid.cells) {
      const where = `${what}, month ${month}, day ${cell.day}`;
      const heading = grid.headings[zun.weekday({ ...date, month, day: cell.day }) - 1];
      assert.ok(Math.abs(cell.left - heading.left) < 1 && Math.abs(cell.right - heading.right) < 1,
        `${where}: the cell spans ${cell.left}..${cell.right}, its weekday's heading ${heading.left}..${heading.right}`);
      assert.equal(cell.overflows, false, `${where}: the content is wider than the cell`);
    }
  }
  assert.ok(shape.scrollWidth <= shape.clientWidth, `${what}: the page is ${shape.scrollWidth} px wide in ${shape.clientWidth}`);
}

test('at every width each day stands under its weekday\'s heading, in the month and in the year, and nothing scrolls sideways', async () => {
  // A month of short texts, and the last month of the calendar, with its
  // longest Gregorian years and JDNs.
  const views = [['5-540-1-1', ''], ['3300-1689-13-1', ''], ['5-540-1-1', '&view=year']];
  // A refused text, quoted in the message up to its first 64 bytes.
  const refused = `?gregorian=${'2'.repeat(80)}`;
  try {
    for (const width of WIDTHS) {
      await setWidth(width);
      for (const [text, view] of views) {
        await open(`?date=${text}${view}`);
        assertLayout(await layout(), zun.parse(text), `${text}${view} at ${width} px`);
      }
      await open(refused);
      const shape = await layout();
      assert.deepEqual(shape.grids, []);
      assert.ok(shape.scrollWidth <= shape.clientWidth, `a refused text at ${width} px: the page is ${shape.scrollWidth} px wide`);
      await open('?date=5-540-1-1');
      await saveScreenshot(`screenshot-${width}.png`);
      await open('?date=5-540-1-1&view=year');
      await saveScreenshot(`screenshot-year-${width}.png`);
    }
  } finally {
    await setWidth(1000);
  }
});

test('the page fetched nothing but its own files and raised no error', () => {
  assert.ok(requests.length > 0);
  assert.deepEqual(requests.filter((url) => !url.startsWith(`${base}/`)), []);
  assert.deepEqual(problems, []);
});
