.load ./zun_sqlite
.mode table --wrap 0
CREATE TABLE events (what TEXT, day TEXT);
INSERT INTO events VALUES
  ('year 540 begins',      '540-1-1'),
  ('month 1 of 540 ends',  '540-1-30'),
  ('last day of cycle 4',  '4-1689-13-29'),
  ('JDN 0',                '1-582-12-20'),
  ('cycle 5 begins',       '5-1-1-1'),
  ('a day too many',       '540-1-31'),
  ('no month 13',          '1-13-1'),
  ('cycle 20 begins',      '20-1-1-1');

-- Good dates, converted and sorted by JDN in one query.
SELECT what, day, zun_jdn(day) AS jdn, zun_gregorian(day) AS gregorian,
       zun_month_length(day) AS days_in_month
  FROM events WHERE zun_error(day) IS NULL ORDER BY jdn;

-- The rows that hold no good date, and why.
SELECT what, day, zun_error(day) AS error FROM events WHERE zun_error(day) IS NOT NULL;

-- Back from a Gregorian date, a day later in SQLite's own calendar, and the
-- day written by a pattern.
SELECT zun_from_gregorian('2001-01-24') AS zun,
       zun_from_gregorian(date(zun_gregorian('5-540-1-1'), '+1 day')) AS next_day,
       zun_format('5-540-1-1', '%A %-d %B %Y') AS written;

-- A month and a year later, moved to fit where the month reached is shorter
-- (year 540 is long, 541 short); the whole months since the first day of year
-- 540; the last day of the month.
WITH days(day) AS (VALUES ('540-12-30'), ('540-13-29'), ('541-1-29'))
SELECT day, zun_add_months(day, 1) AS month_later, zun_add_years(day, 1) AS year_later,
       zun_months_between('540-1-1', day) AS months_since_540,
       zun_end_of(day, 'month') AS month_ends
  FROM days;

-- Dates as people write them: one read by a pattern, the inverse of
-- zun_format; the date that a Gregorian date-time writes, as SQLite's
-- datetime() writes one (zun_from_gregorian(date('now')) is today, in UTC);
-- and a typo read as the library reads it.
SELECT zun_parse('29 Maat 540', '%-d %B %Y') AS by_pattern,
       zun_from_gregorian('2001-01-24 18:30:00') AS from_datetime,
       zun_parse_lenient('540-1-1x7') AS lenient;

-- Every other function reads a date text strictly, of the form
-- [cycle-]year-month-day, and zun_error says why it refused one: a text of
-- another form, a Gregorian date, a text that a pattern does not read.
WITH texts(text) AS (VALUES ('540-1-1x7'), ('2026-12-25'))
SELECT text, zun_jdn(text) AS jdn, zun_error(text) AS error FROM texts;
SELECT zun_error('zun_parse', '29 Maat 540', '%-d %b %Y') AS why_not;

-- The good dates of the month that holds 540-1-17, whatever its length, by
-- their JDN: date texts compare as texts, not in the calendar's order.
SELECT what, day FROM events
 WHERE zun_jdn(day) BETWEEN zun_jdn(zun_start_of('540-1-17', 'month'))
                        AND zun_jdn(zun_end_of('540-1-17', 'month'));
