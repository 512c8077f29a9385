-- The examples of docs/postgres.md and of the README, in a database of their
-- own. docs/postgres.md shows the lines of the expected output between each
-- pair of markers (the queries, each with what psql printed); the README
-- shows the lines of this file between the markers of "readme".
\set regress_db :DBNAME
SET client_min_messages = warning;
DROP DATABASE IF EXISTS zun_example;
CREATE DATABASE zun_example TEMPLATE template0;
\c zun_example
SET datestyle = ISO;

-- example begin events
CREATE EXTENSION zun;
CREATE TABLE events (what text, day zdate NOT NULL);
CREATE INDEX events_day ON events (day);
INSERT INTO events VALUES
  ('year 540 begins',     '5-540-1-1'),
  ('last day of cycle 4', '4-1689-13-29'),
  ('cycle 5 begins',      '5-1-1-1'),
  ('month 13 of 540',     '540-13-1'),
  ('JDN 0',               '1-582-12-20');
SELECT what, day, day::date AS gregorian, day::integer AS jdn,
       zun_month_length(day) AS month_days
  FROM events WHERE day >= '5-1-1-1' ORDER BY day;
-- example end events

-- example begin join
CREATE TABLE visits (visitor text, on_date date);
INSERT INTO visits VALUES ('Ada', '2001-01-24'), ('Bo', '2002-01-14'), ('Cy', '1999-12-31');
SELECT v.visitor, v.on_date, e.what, e.day + 7 AS a_week_later
  FROM visits v JOIN events e ON e.day = v.on_date::zdate
 ORDER BY v.on_date;
-- example end join

-- example begin imported
CREATE TABLE imported (raw text);
INSERT INTO imported VALUES ('5-540-1-1'), ('540-13-30'), ('-5-540-1-1'), ('31/12/1999');
SELECT raw, zun_try_parse(raw) AS day FROM imported;
-- example end imported

-- example begin ranges
SELECT zdaterange('5-540-1-1', '5-540-1-10', '[]') AS first_ten_days,
       zdaterange('5-540-1-1', '5-540-1-10', '[]') @> '5-540-1-10'::zdate AS holds_the_tenth;
-- example end ranges

-- example begin arithmetic
SELECT d, zun_add_months(d, 1) AS a_month_later, zun_add_years(d, 1) AS a_year_later,
       zun_months_between(d, '5-541-2-1') AS months_to_541_2_1
  FROM (VALUES ('5-540-12-30'::zdate), ('5-540-13-29'), ('5-541-1-1')) AS v(d);
-- example end arithmetic

-- example begin interval
SELECT interval '1 year' = interval '12 months' AS same_interval,
       zun_add_months('5-540-1-1', 12) AS twelve_months_later,
       zun_add_years('5-540-1-1', 1) AS a_year_later;
-- example end interval

-- example begin month
SELECT zun_trunc('month', '565-1-17') AS first_day, zun_last_day('month', '565-1-17') AS last_day,
       zun_month_range('565-1-17') AS month, zun_year_range('565-1-17') AS year,
       zun_day_of_year('565-1-17') AS day_of_year, zun_weekday('565-1-17') AS weekday;
SELECT what, day FROM events WHERE day <@ zun_year_range('5-540-6-1') ORDER BY day;
-- example end month

-- example begin series
SELECT day, zun_format(day, '%A') AS weekday
  FROM generate_series('5-540-13-27'::zdate, '5-541-1-2', 2) AS day;
-- example end series

-- example begin error
SELECT '540-1-31'::zdate;
-- example end error

-- example begin pattern
SELECT zun_parse('17 Astarte 541', '%-d %B %Y') AS by_name,
       zun_parse('wed 1 ast 540', '%a %-d %b %Y') AS any_case,
       zun_parse('541/017', '%Y/%j') AS by_day_of_year,
       zun_parse('2451934', '%J') AS by_jdn;
SELECT zun_parse('1 Astarte 540', '%-d %m %Y');
-- example end pattern

-- example begin strict
SELECT '565-12-1x7'::zdate;
SELECT zun_parse_lenient('565-12-1x7') AS lenient, zun_try_parse('565-12-1x7') AS strict;
-- example end strict

-- example begin gregorian
SELECT '2026-12-25'::zdate;
SELECT '2026-12-25'::date::zdate AS gregorian_2026_12_25;
-- example end gregorian

-- example begin timestamps
CREATE TABLE logins (who text, at timestamptz);
INSERT INTO logins VALUES ('Ada', '2026-12-25 08:30:00+00'), ('Bo', '2026-12-25 23:30:00+00');
SET TIME ZONE 'UTC';
SELECT who, at, at::zdate AS day FROM logins ORDER BY at;
SET TIME ZONE 'Asia/Tokyo';
SELECT who, at, at::zdate AS day FROM logins ORDER BY at;
SELECT CURRENT_DATE::zdate = now()::zdate AS today, localtimestamp::zdate = now()::zdate AS local_today;
-- example end timestamps

-- The README's example starts from an empty database.
DROP TABLE events, visits, imported, logins;
DROP EXTENSION zun;

-- example begin readme
CREATE EXTENSION zun;
CREATE TABLE events (what text, day zdate NOT NULL);
INSERT INTO events VALUES ('year 540 begins', '5-540-1-1'), ('month 13 of 540', '540-13-1'),
  ('read by a pattern', zun_parse('17 Astarte 541', '%-d %B %Y'));
SELECT what, day, day::date AS gregorian, zun_add_months(day, 1) AS a_month_later FROM events ORDER BY day;
-- example end readme

\c :regress_db
DROP DATABASE zun_example;
