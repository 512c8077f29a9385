-- Reading dates as people write them: zun_parse(text, pattern) against the
-- shared table tests/fixture/parses.tsv (or $ZUN_PARSES), the round trip
-- with zun_format, and the errors of the strict text in, of
-- zun_parse_lenient and of zun_parse, with the hint for a Gregorian date.
-- Queries that compare list only the rows that disagree.

-- The table: comments and empty lines dropped, '-' read as NULL, texts,
-- patterns and messages kept as JSON strings until decoded here.
CREATE TABLE parses (
    text text, pattern text, status text, at integer,
    cycle integer, year integer, month integer, day integer, message text);
\copy parses FROM PROGRAM 'grep -v -e "^#" -e "^$" "${ZUN_PARSES:-$PG_ABS_SRCDIR/../tests/fixture/parses.tsv}"' WITH (FORMAT csv, HEADER match, DELIMITER E'\t', QUOTE E'\x01', NULL '-')
UPDATE parses SET text = text::json #>> '{}', pattern = pattern::json #>> '{}',
                  message = message::json #>> '{}';
SELECT count(*) FILTER (WHERE status = 'ERR_NONE') > 0 AS read,
       count(*) FILTER (WHERE status = 'ERR_TEXT_MISMATCH') > 0 AS mismatches,
       count(*) FILTER (WHERE status = 'ERR_PATTERN_INCOMPLETE') > 0 AS incomplete,
       count(*) FILTER (WHERE status = 'ERR_FIELD_CONFLICT') > 0 AS conflicts,
       count(*) FILTER (WHERE status LIKE 'ERR_PATTERN_%' AND status <> 'ERR_PATTERN_INCOMPLETE') > 0
           AS bad_patterns,
       count(*) FILTER (WHERE status IN ('ERR_YEAR_RANGE', 'ERR_MONTH_RANGE', 'ERR_NO_MONTH_13',
                                         'ERR_DAY_RANGE', 'ERR_CYCLE_RANGE')) > 0 AS no_dates
  FROM parses;

-- Each row: the date it reads as, or the error of its status, 22007 for a
-- bad pattern, a text that does not match it and fields that disagree,
-- 22008 for a date out of range, whose message ends in the table's.
SELECT text, pattern, status, message, got, error
  FROM (SELECT *,
               zun_test_error(format('SELECT zun_parse(%L, %L)', text, pattern)) AS error,
               CASE WHEN status = 'ERR_NONE' THEN zun_parse(text, pattern) END AS got
          FROM parses) AS p
 WHERE CASE WHEN status = 'ERR_NONE'
                THEN got IS DISTINCT FROM zdate(cycle, year, month, day) OR error IS NOT NULL
            ELSE error IS NULL
              OR error NOT LIKE zun_test_sqlstate(status) || ' %'
              OR zun_test_status(error) IS DISTINCT FROM status
              OR right(error, length(message) + 2) <> ', ' || message END;

-- What zun_format writes of a day by a pattern that names a whole date reads
-- back as that day: the days of dates.tsv (the table fixture of zun_io), and
-- every day of a long year and a short one, by patterns of every directive
-- (%i only from 1 March -4800 on, where it has a value).
CREATE TABLE round_trip_days AS
    SELECT zdate(jdn) AS z FROM fixture WHERE kind = 'day' AND status = 'ERR_NONE'
    UNION SELECT generate_series('5-540-1-1'::zdate, '5-542-1-1'::zdate - 1);
SELECT pattern, z, zun_format(z, pattern) AS written
  FROM round_trip_days,
       (VALUES ('%K-%Y-%m-%d'), ('%A %-d %B %Y, cycle %K'), ('%a %e %b %Y %K'),
               ('%K/%Y/%-m/%-d %u %L'), ('%K %Y %j'), ('%J'), ('%K:%Q'), ('%i'),
               ('%%%Y.%m%d %K')) AS p(pattern)
 WHERE (pattern <> '%i' OR z >= zdate(-32044))
   AND zun_parse(zun_format(z, pattern), pattern) IS DISTINCT FROM z;
SELECT count(*) > 700 AS days FROM round_trip_days;

-- The strict text in: a text that the library reads but that has another
-- form is refused, with the status of the formatter's list; a text that
-- the library refuses keeps the library's status. zun_parse_lenient reads
-- as the library does, so a typo becomes another date.
SELECT '565-12-1x7'::zdate;
SELECT '565-1 2-17'::zdate;
SELECT '540-1-31 '::zdate;
SELECT zun_parse_lenient('565-12-1x7') AS typo, zun_parse_lenient('565-1 2-17') AS spaced,
       zun_parse_lenient('565-12-17T10:00') AS with_a_time, zun_try_parse('565-12-1x7') AS tried;
SELECT zun_parse_lenient('540-1-31');

-- A refused text that reads as a Gregorian date or date-time gets a hint,
-- from the text in, zun_parse_lenient and zun_parse alike; the cast it
-- names reads it.
SELECT '2026-12-25'::zdate;
SELECT '2026-12-25T10:00:00Z'::zdate;
SELECT zun_parse_lenient('2026-12-25 10:00:00.5+01:00');
SELECT zun_parse('2026-12-25', '%Y-%m-%d');
SELECT zun_parse('2026-12-25', '%-d/%-m/%Y');
SELECT '2026-12-25'::date::zdate AS cast_as_hinted;
-- No hint for what is no Gregorian date.
SELECT '2026-13-25'::zdate;

-- zun_parse's errors: the pattern's own, the pattern that names no whole
-- date (both quote the pattern alone), and the text's (quoting the text and
-- the pattern, at most 64 bytes of each).
SELECT zun_parse('1 Astarte 540', '%-d %H %Y');
SELECT zun_parse('1 Astarte 540', '%-d %B %');
SELECT zun_parse('1 Astarte', '%-d %B');
SELECT zun_parse('1 Astarte 540!', '%-d %B %Y');
SELECT zun_parse('1 Astarté 540', '%-d %B %Y');
SELECT zun_parse('Monday 1 Astarte 540', '%A %-d %B %Y');
SELECT zun_parse('30 Astarte 541', '%-d %B %Y');
SELECT statement, zun_test_error('SELECT ' || statement) AS error
  FROM (VALUES ($$zun_parse(repeat('9', 70), '%J')$$),
               ($$zun_parse('540-1-1', repeat('%%', 40) || '%Y-%m-%d')$$),
               ($$zun_parse('1-1', repeat('%%', 129))$$),
               ($$zun_parse('3301 1 1 1', '%K %Y %-m %-d')$$),
               ($$zun_parse('2035538065', '%J')$$),
               ($$zun_parse('-4800-02-28', '%i')$$)) AS s(statement);

-- Names in any case of ASCII letters, a cycle and a weekday read and
-- checked, a JDN, a day of the year, and the date of the README.
SELECT zun_parse('1 ASTARTE 540', '%-d %B %Y') AS upper_case, zun_parse('wed 1 ast 540', '%a %-d %b %Y') AS short,
       zun_parse('-5 540 1 1', '%K %Y %-m %-d') AS negative_cycle, zun_parse('2451934', '%J') AS jdn,
       zun_parse('540/384', '%Y/%j') AS last_of_long_year, zun_parse('17 Astarte 541', '%-d %B %Y') AS readme;

-- Strict and immutable, as to_date; NULL in gives NULL.
SELECT p.oid::regprocedure, provolatile, proisstrict, proparallel
  FROM pg_proc p WHERE proname IN ('zun_parse', 'zun_parse_lenient', 'zun_try_parse') ORDER BY p.oid::regprocedure::text;
SELECT zun_parse(NULL, '%J') IS NULL AS null_text, zun_parse('1', NULL) IS NULL AS null_pattern,
       zun_parse_lenient(NULL) IS NULL AS null_lenient;
