.load ./zun_sqlite
.mode table
CREATE TABLE events (what TEXT, day TEXT);
INSERT INTO events VALUES
  ('year 540 begins',      '540-1-1'),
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
