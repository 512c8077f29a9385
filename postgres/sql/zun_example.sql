-- The example of docs/postgres.md, as shown there, in a database of its own;
-- then, in the same database emptied again, the README's example: the lines
-- between the two markers are the README's block, as the test
-- postgres_readme_shown checks.
\set regress_db :DBNAME
SET client_min_messages = warning;
DROP DATABASE IF EXISTS zun_example;
CREATE DATABASE zun_example TEMPLATE template0;
\c zun_example
SET datestyle = ISO;

CREATE EXTENSION zun;

CREATE TABLE events (what text, day zdate NOT NULL);
CREATE INDEX events_day ON events (day);
INSERT INTO events VALUES
  ('year 540 begins',     '5-540-1-1'),
  ('last day of cycle 4', '4-1689-13-29'),
  ('cycle 5 begins',      '5-1-1-1'),
  ('month 13 of 540',     '540-13-1'),
  ('JDN 0',               '1-582-12-20');

-- Sorted in the calendar's order, with the Gregorian date, the JDN and the
-- month's length.
SELECT what, day, day::date AS gregorian, day::integer AS jdn,
       zun_month_length(day) AS month_days
  FROM events WHERE day >= '5-1-1-1' ORDER BY day;

-- A join with a date column, and day arithmetic.
CREATE TABLE visits (visitor text, on_date date);
INSERT INTO visits VALUES ('Ada', '2001-01-24'), ('Bo', '2002-01-14'), ('Cy', '1999-12-31');
SELECT v.visitor, v.on_date, e.what, e.day + 7 AS a_week_later
  FROM visits v JOIN events e ON e.day = v.on_date::zdate
 ORDER BY v.on_date;

-- Cleaning imported text: NULL where a text is no date.
CREATE TABLE imported (raw text);
INSERT INTO imported VALUES ('5-540-1-1'), ('540-13-30'), ('-5-540-1-1'), ('31/12/1999');
SELECT raw, zun_try_parse(raw) AS day FROM imported;

-- Ranges of days.
SELECT zdaterange('5-540-1-1', '5-540-1-10', '[]') AS first_ten_days,
       zdaterange('5-540-1-1', '5-540-1-10', '[]') @> '5-540-1-10'::zdate AS holds_the_tenth;

DROP TABLE events, visits, imported;
DROP EXTENSION zun;
-- README begin
CREATE EXTENSION zun;
CREATE TABLE events (what text, day zdate NOT NULL);
CREATE INDEX events_day ON events (day);
INSERT INTO events VALUES ('year 540 begins', '5-540-1-1'), ('month 13 of 540', '540-13-1');
SELECT what, day, day::date AS gregorian, day::integer AS jdn, day + 7 AS a_week_later
  FROM events ORDER BY day;
--       what       |    day     | gregorian  |   jdn   | a_week_later
--  year 540 begins | 5-540-1-1  | 2001-01-24 | 2451934 | 5-540-1-8
--  month 13 of 540 | 5-540-13-1 | 2002-01-14 | 2452289 | 5-540-13-8
SELECT zun_try_parse('540-13-30');   -- NULL: month 13 of 540 has 29 days
SELECT '540-13-30'::zdate;
-- ERROR:  invalid zdate "540-13-30": ERR_DAY_RANGE, day out of range for the month
SELECT zun_format(day, '%A %-d %B %Y') FROM events ORDER BY day;
--  Wednesday 1 Astarte 540
--  Monday 1 Maat 540
-- README end

\c :regress_db
DROP DATABASE zun_example;
