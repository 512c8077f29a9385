-- zun_format(zdate, text) against the shared table of dates written by a
-- pattern, tests/fixture/formats.tsv (or $ZUN_FORMATS): comments and empty
-- lines dropped, '-' read as NULL, patterns and texts kept as JSON strings
-- until decoded here. Queries that compare list only the rows that disagree.
CREATE TABLE formats (
    cycle integer, year integer, month integer, day integer,
    pattern text, status text, text text);
\copy formats FROM PROGRAM 'grep -v -e "^#" -e "^$" "${ZUN_FORMATS:-$PG_ABS_SRCDIR/../tests/fixture/formats.tsv}"' WITH (FORMAT csv, HEADER match, DELIMITER E'\t', QUOTE E'\x01', NULL '-')
UPDATE formats SET pattern = pattern::json #>> '{}', text = text::json #>> '{}';
-- What the constructor says of each row's date: NULL when it is a zdate.
ALTER TABLE formats ADD COLUMN date_error text;
UPDATE formats
   SET date_error = zun_test_error(format('SELECT zdate(%s, %s, %s, %s)', cycle, year, month, day));
SELECT count(*) > 0 AS formatted, count(*) FILTER (WHERE status LIKE 'ERR_PATTERN_%') > 0 AS bad_patterns,
       count(*) FILTER (WHERE date_error IS NOT NULL) > 0 AS no_dates
  FROM formats;

-- A zdate written by each pattern: the table's text, or the error it names,
-- SQLSTATE 22007 for a bad pattern and 22008 for %i before 1 March -4800.
SELECT cycle, year, month, day, pattern, status, text, got, error
  FROM (SELECT *,
               zun_test_error(format('SELECT zun_format(zdate(%s, %s, %s, %s), %L)',
                                     cycle, year, month, day, pattern)) AS error,
               CASE WHEN status = 'ERR_NONE'
                    THEN zun_format(zdate(cycle, year, month, day), pattern) END AS got
          FROM formats WHERE date_error IS NULL) AS f
 WHERE CASE WHEN status = 'ERR_NONE' THEN got IS DISTINCT FROM text OR error IS NOT NULL
            ELSE error IS NULL
              OR error NOT LIKE (CASE WHEN status LIKE 'ERR_PATTERN_%' THEN '22007' ELSE '22008' END) || ' %'
              OR zun_test_status(error) IS DISTINCT FROM status END;

-- A date that is none is no zdate: the constructor refuses it with the
-- table's status, unless the table names the pattern's fault, found first.
SELECT cycle, year, month, day, pattern, status, date_error
  FROM formats
 WHERE date_error IS NOT NULL AND status NOT LIKE 'ERR_PATTERN_%'
   AND zun_test_status(date_error) IS DISTINCT FROM status;

-- The messages: the failure's name and message, and at most 64 bytes of the
-- pattern, or the zdate that %i has no value for.
SELECT statement, zun_test_error('SELECT ' || statement) AS error
  FROM (VALUES ($$zun_format('5-540-1-1', '%d %q')$$),
               ($$zun_format('5-540-1-1', '%Y %')$$),
               ($$zun_format('5-540-1-1', repeat('%%', 128) || 'x')$$),
               ($$zun_format('1-495-1-17', '%-d %B %Y, %i')$$)) AS s(statement);

-- Immutable, strict and parallel safe; the last day of cycle 3300, and a
-- column of zdates.
SELECT provolatile, proisstrict, proparallel FROM pg_proc WHERE proname = 'zun_format';
SELECT zun_format(NULL, '%Y') IS NULL AS null_date, zun_format('5-540-1-1', NULL) IS NULL AS null_pattern;
SELECT zun_format('3300-1689-13-29', '%A %-d %B %Y, cycle %K (%i)') AS last_day;
SELECT day, zun_format(day, '%A %-d %B %Y') AS written
  FROM (VALUES ('5-540-1-1'::zdate), ('540-13-29'), ('1-582-12-20')) AS d(day) ORDER BY day;
