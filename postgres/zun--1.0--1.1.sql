-- SPDX-License-Identifier: MIT
-- The zun extension from version 1.0 to 1.1: calendar arithmetic. The objects
-- are those that zun--1.1.sql creates after the ones of 1.0.

\echo Use "ALTER EXTENSION zun UPDATE TO '1.1'" to load this file. \quit

-- zun_format's C function takes the name zdate_format_text: since 1.1 the
-- library exports its formatter as zdate_format, which the module compiles in.
CREATE OR REPLACE FUNCTION zun_format(zdate, text) RETURNS text
    AS 'MODULE_PATHNAME', 'zdate_format_text' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

-- ---- Calendar arithmetic (1.1) ----------------------------------------------
-- Months and years are counted along the calendar: a long year has 13 months.
-- A day past the end of the month reached becomes its last day, and month 13
-- of a year that has none becomes month 12. No zdate + interval: an interval
-- stores '1 year' as 12 months, a month short in a long year.

CREATE FUNCTION zun_add_months(zdate, integer) RETURNS zdate
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zun_add_years(zdate, integer) RETURNS zdate
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
-- The whole months (years) from the first date to the second.
CREATE FUNCTION zun_months_between(zdate, zdate) RETURNS integer
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zun_years_between(zdate, zdate) RETURNS integer
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
-- The first (last) day of the month or year that holds the date: the unit is
-- 'month' or 'year', as for date_trunc.
CREATE FUNCTION zun_trunc(text, zdate) RETURNS zdate
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zun_last_day(text, zdate) RETURNS zdate
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
-- The days of the month (year) that holds the date.
CREATE FUNCTION zun_month_range(zdate) RETURNS zdaterange
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zun_year_range(zdate) RETURNS zdaterange
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
-- The ISO weekday, 1 (Monday) to 7 (Sunday), and the day of the year, 1 to 385.
CREATE FUNCTION zun_weekday(zdate) RETURNS integer
    AS 'MODULE_PATHNAME', 'zdate_weekday' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zun_day_of_year(zdate) RETURNS integer
    AS 'MODULE_PATHNAME', 'zdate_day_of_year' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
-- The days from start to stop, step days apart (1 when not given).
CREATE FUNCTION generate_series(zdate, zdate) RETURNS SETOF zdate
    AS 'MODULE_PATHNAME', 'zdate_series' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION generate_series(zdate, zdate, integer) RETURNS SETOF zdate
    AS 'MODULE_PATHNAME', 'zdate_series' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
