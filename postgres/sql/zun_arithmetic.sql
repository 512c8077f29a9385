-- Calendar arithmetic: days, months and years added, the whole months and
-- years between two dates, against the shared fixture; the first and last
-- days of months and years and their ranges, the weekday and the day of the
-- year, against the days of dates.tsv (the table fixture of zun_io); and
-- generate_series. Queries that compare list only the rows that disagree.

-- The fixture, tests/fixture/arithmetic.tsv: comments and empty lines
-- dropped, '-' read as NULL.
CREATE TABLE arithmetic (
    op text, cycle integer, year integer, month integer, day integer, n integer,
    to_cycle integer, to_year integer, to_month integer, to_day integer,
    result integer, status text);
\copy arithmetic FROM PROGRAM 'grep -v -e "^#" -e "^$" "$PG_ABS_SRCDIR/../tests/fixture/arithmetic.tsv"' WITH (FORMAT csv, HEADER match, DELIMITER E'\t', QUOTE E'\x01', NULL '-')
-- Each operation has rows that succeed and rows that are refused.
SELECT op, status = 'ERR_NONE' AS succeeds, count(*) > 0 AS present
  FROM arithmetic GROUP BY 1, 2 ORDER BY 1, 2;

-- Each row through SQL, with zdate(cycle, year, month, day) for its dates:
-- zdate + integer adds days, zun_add_months and zun_add_years months and
-- years, zun_months_between and zun_years_between count. What a row gives:
-- the date reached or the count, or the SQLSTATE and message of its error.
CREATE FUNCTION arithmetic_got(a arithmetic) RETURNS text LANGUAGE plpgsql AS $$
BEGIN
    RETURN CASE a.op
        WHEN 'add_days' THEN (zdate(a.cycle, a.year, a.month, a.day) + a.n)::text
        WHEN 'add_months' THEN zun_add_months(zdate(a.cycle, a.year, a.month, a.day), a.n)::text
        WHEN 'add_years' THEN zun_add_years(zdate(a.cycle, a.year, a.month, a.day), a.n)::text
        WHEN 'months_between' THEN
            zun_months_between(zdate(a.cycle, a.year, a.month, a.day),
                               zdate(a.to_cycle, a.to_year, a.to_month, a.to_day))::text
        WHEN 'years_between' THEN
            zun_years_between(zdate(a.cycle, a.year, a.month, a.day),
                              zdate(a.to_cycle, a.to_year, a.to_month, a.to_day))::text
    END;
EXCEPTION WHEN OTHERS THEN
    RETURN SQLSTATE || ' ' || SQLERRM;
END $$;

-- A row that succeeds gives the date reached or the count. A refused one
-- raises the error of its status: a date that is none already as the zdate
-- it names (of `from` first), a date reached beyond cycles -3300 to 3300 as
-- ERR_CYCLE_RANGE; each 22008.
SELECT op, cycle, year, month, day, n, to_cycle, to_year, to_month, to_day, status, got
  FROM (SELECT *, arithmetic_got(a) AS got FROM arithmetic a) AS r
 WHERE CASE WHEN status <> 'ERR_NONE'
                THEN got IS NULL OR got NOT LIKE zun_test_sqlstate(status) || ' %'
                     OR zun_test_status(got) IS DISTINCT FROM status
            WHEN op LIKE 'add_%'
                THEN got IS DISTINCT FROM format('%s-%s-%s-%s', to_cycle, to_year, to_month, to_day)
            ELSE got IS DISTINCT FROM n::text END;

-- The messages: a date reached beyond the type names the call; a count of
-- months or years as large as 32 bits hold is refused, not wrapped.
SELECT statement, zun_test_error('SELECT ' || statement) AS error
  FROM (VALUES ('zun_add_months(''3300-1689-13-1'', 1)'),
               ('zun_add_months(''-3300-1-1-29'', -1)'),
               ('zun_add_years(''3300-1-1-1'', 1689)'),
               ('zun_add_years(''-3300-1-5-1'', -1)'),
               ('zun_add_months(''5-540-1-1'', -2147483648)'),
               ('zun_add_years(''5-540-1-1'', 2147483647)'),
               ('zun_trunc(''week'', ''5-540-1-1'')'),
               ('zun_last_day('''', ''5-540-1-1'')'),
               ('generate_series(''5-540-1-1''::zdate, ''5-540-1-9'', 0)')) AS s(statement);
-- The ends of the type are reached, not refused.
SELECT zun_add_months('3300-1689-12-29', 1) AS last_month,
       zun_add_years('-3299-1-1-1', -1689) AS first_day,
       zun_months_between('-3300-1-1-1', '3300-1689-13-29') AS all_months,
       zun_years_between('3300-1689-13-29', '-3300-1-1-1') AS all_years_back;

-- The fixture's days (dates.tsv): the first and last day of their month and
-- year, both ranges, the day of the year, and the weekday, which date's
-- isodow gives for the day as many weeks away as brings it to JDN 0 to 6.
SELECT jdn, cycle, year, month, day
  FROM (SELECT *, zdate(jdn) AS z,
               zdate(cycle, year, month, 1) AS month_first,
               zdate(cycle, year, month, month_length::integer) AS month_last,
               zdate(cycle, year, 1, 1) AS year_first,
               CASE WHEN (cycle, year) = (3300, 1689) THEN '3300-1689-13-29'::zdate
                    WHEN year = 1689 THEN zdate(cycle + 1, 1, 1, 1) - 1
                    ELSE zdate(cycle, year + 1, 1, 1) - 1 END AS year_last
          FROM fixture WHERE kind = 'day' AND status = 'ERR_NONE') AS d
 WHERE zun_trunc('month', z) <> month_first OR zun_last_day('month', z) <> month_last
    OR zun_trunc('year', z) <> year_first OR zun_last_day('year', z) <> year_last
    OR zun_month_range(z) <> zdaterange(month_first, month_last, '[]')
    OR zun_year_range(z) <> zdaterange(year_first, year_last, '[]')
    OR NOT z <@ zun_month_range(z) OR NOT z <@ zun_year_range(z)
    OR zun_day_of_year(z) <> z - year_first + 1
    OR zun_weekday(z) <> extract(isodow FROM zdate((jdn - 7 * floor(jdn / 7.0))::integer)::date);
SELECT count(*) > 40 AS checked FROM fixture WHERE kind = 'day' AND status = 'ERR_NONE';

-- The unit is read as date_trunc reads it, in any case. Month 13 of a long
-- year, a short year's month 1 and month 12, the ends of the type.
SELECT z, zun_trunc('Month', z) AS month_first, zun_last_day('MONTH', z) AS month_last,
       zun_trunc('YEAR', z) AS year_first, zun_last_day('year', z) AS year_last,
       zun_month_range(z), zun_year_range(z), zun_day_of_year(z), zun_weekday(z)
  FROM (VALUES ('5-540-13-17'::zdate), ('5-541-1-17'), ('5-541-12-17'),
               ('-3300-1-1-1'), ('3300-1689-13-29')) AS v(z);

-- A month of 29 days: BETWEEN its first and a 30th day is an error, <@ its
-- range holds its days and no other.
SELECT zun_test_error($$SELECT '565-1-5'::zdate BETWEEN '565-1-1' AND '565-1-30'$$) AS between_error;
SELECT min(d), max(d), count(*)
  FROM generate_series('565-1-1'::zdate - 5, '565-2-1'::zdate + 5) AS d
 WHERE d <@ zun_month_range('565-1-1');
-- The last year of cycle 3300: its range ends on the type's last day.
SELECT count(*) FILTER (WHERE d <@ zun_year_range('3300-1689-1-1')) AS in_year,
       zun_last_day('year', '3300-1689-1-1') - zun_trunc('year', '3300-1689-1-1') + 1 AS year_days
  FROM generate_series('3300-1688-13-1'::zdate, '3300-1689-13-29') AS d;
-- Bounds of zun_trunc and zun_last_day fold to constants, which an index on
-- the column serves.
CREATE TABLE diary (day zdate);
CREATE INDEX diary_day ON diary (day);
INSERT INTO diary SELECT generate_series('564-1-1'::zdate, '566-1-1');
ANALYZE diary;
SET enable_seqscan = off;
EXPLAIN (COSTS OFF)
SELECT count(*) FROM diary WHERE day BETWEEN zun_trunc('month', '565-1-1') AND zun_last_day('month', '565-1-1');
RESET enable_seqscan;
SELECT count(*) FROM diary WHERE day BETWEEN zun_trunc('month', '565-1-1') AND zun_last_day('month', '565-1-1');

-- generate_series: up over month 13 into the next year, a step that passes
-- the stop, down, none when the stop lies the other way, one day when start
-- is stop; at the ends of the type, a step beyond them ends the series.
SELECT array_agg(d) FROM generate_series('5-540-13-27'::zdate, '5-541-1-2') AS d;
SELECT array_agg(d) FROM generate_series('5-540-1-1'::zdate, '5-540-2-1', 7) AS d;
SELECT array_agg(d) FROM generate_series('5-540-1-3'::zdate, '5-539-12-25', -3) AS d;
SELECT count(*) AS none FROM generate_series('5-540-1-2'::zdate, '5-540-1-1') AS d;
SELECT count(*) AS none FROM generate_series('5-540-1-1'::zdate, '5-540-1-2', -1) AS d;
SELECT array_agg(d) FROM generate_series('5-540-1-1'::zdate, '5-540-1-1', -5) AS d;
SELECT array_agg(d) FROM generate_series('3300-1689-13-28'::zdate, '3300-1689-13-29', 2147483647) AS d;
SELECT array_agg(d) FROM generate_series('-3300-1-1-2'::zdate, '-3300-1-1-1', -2147483648) AS d;
-- The first day of each month of a long year, from zun_add_months.
SELECT array_agg(zun_add_months('5-540-1-1', i) ORDER BY i) FROM generate_series(0, 12) AS i;

-- Every function of the extension is IMMUTABLE STRICT PARALLEL SAFE, but the
-- range type's constructors, which read a NULL bound as unbounded, and the
-- cast from timestamptz, STABLE as it follows the session's time zone.
SELECT p.oid::regprocedure
  FROM pg_depend dep JOIN pg_proc p ON dep.classid = 'pg_proc'::regclass AND dep.objid = p.oid
 WHERE dep.refclassid = 'pg_extension'::regclass
   AND dep.refobjid = (SELECT oid FROM pg_extension WHERE extname = 'zun')
   AND dep.deptype = 'e' AND p.prokind = 'f' AND p.proname <> 'zdaterange'
   AND p.oid <> 'zdate(timestamptz)'::regprocedure
   AND (p.provolatile <> 'i' OR NOT p.proisstrict OR p.proparallel <> 's');
