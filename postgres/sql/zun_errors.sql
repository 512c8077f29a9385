-- Every status of the library as an error, with its SQLSTATE: 22007 for a
-- text that is no date text, 22008 for a field or value out of range. The
-- message names the status and quotes the input, at most 64 bytes of it.
-- (ERR_DAY_OF_CYCLE_RANGE cannot occur: no way in takes a day count.)
SELECT statement, zun_test_error('SELECT ' || statement) AS error
  FROM (VALUES ('''1690-1-1''::zdate'),
               ('''540-14-1''::zdate'),
               ('''1-13-1''::zdate'),
               ('''540-1-31''::zdate'),
               ('''3301-1-1-1''::zdate'),
               ('''''::zdate'),
               ('''5-540''::zdate'),
               ('zdate(5, 540, 13, 30)'),
               ('zdate(-3301, 1, 1, 1)'),
               ('zdate(-2147483648, 2147483647, 1, 1)'),
               ('zdate(2035538065)'),
               ('zdate(-2036579230)'),
               ('''3300-1689-13-29''::zdate + 1'),
               ('1 + ''3300-1689-13-29''::zdate'),
               ('''-3300-1-1-1''::zdate - 1'),
               ('''5-540-1-1''::zdate + 2147483647'),
               ('zdate(1, 495, 1, 17)::date')) AS s(statement);

-- The shared table of refusals, tests/fixture/messages.tsv (or $ZUN_MESSAGES):
-- each way in that a row gives (the text in, zdate(cycle, year, month, day),
-- the JDN; for a good date before 1 March -4800 each as a date cast to date)
-- raises the error of its status, whose message ends with the status name
-- and the words of every host. Lists the ways that say otherwise.
CREATE TABLE messages (text text, cycle integer, year integer, month integer, day integer,
                       jdn integer, status text, message text);
\copy messages FROM PROGRAM 'grep -v -e "^#" -e "^$" "${ZUN_MESSAGES:-$PG_ABS_SRCDIR/../tests/fixture/messages.tsv}"' WITH (FORMAT csv, HEADER match, DELIMITER E'\t', QUOTE E'\x01', NULL '-')
SELECT count(DISTINCT status) AS statuses FROM messages;
SELECT status, statement, error
  FROM (SELECT status, statement, zun_test_error(statement) AS error, said
          FROM (SELECT m.status, m.status || ', ' || (m.message::json #>> '{}') AS said,
                       'SELECT ' || way.reading
                           || CASE WHEN m.status = 'ERR_CE_RANGE' THEN '::date' ELSE '' END AS statement
                  FROM messages m,
                       LATERAL (VALUES (CASE WHEN m.text IS NOT NULL
                                             THEN format('%L::zdate', m.text::json #>> '{}') END),
                                       (CASE WHEN m.cycle IS NOT NULL
                                             THEN format('zdate(%s, %s, %s, %s)', m.cycle, m.year,
                                                         m.month, m.day) END),
                                       (CASE WHEN m.jdn IS NOT NULL
                                             THEN format('zdate(%s)', m.jdn) END)) AS way(reading)
                 WHERE way.reading IS NOT NULL) AS ways) AS refused
 WHERE error IS NULL OR error NOT LIKE zun_test_sqlstate(status) || ' %'
    OR zun_test_status(error) IS DISTINCT FROM status OR right(error, length(said)) <> said;

-- Long input is quoted up to 64 bytes, cut before a character that would
-- not fit whole, then "...": 40 two-byte characters leave 32, and after one
-- byte more 31; an input of 64 bytes is quoted whole.
SELECT zun_test_error(format('SELECT %L::zdate', repeat('9', 100) || '-1-1')) AS digits;
SELECT zun_test_error(format('SELECT %L::zdate', repeat('é', 40) || '-1-1')) AS two_byte;
SELECT zun_test_error(format('SELECT %L::zdate', 'x' || repeat('é', 40))) AS split;
SELECT zun_test_error(format('SELECT %L::zdate', repeat('é', 30) || '-1-1')) AS whole;

-- A failed statement stores nothing; the transaction is the caller's.
CREATE TABLE entered (z zdate);
INSERT INTO entered SELECT t::zdate FROM (VALUES ('540-1-1'), ('540-1-31')) AS v(t);
BEGIN;
INSERT INTO entered VALUES ('540-1-1');
SAVEPOINT before_bad;
INSERT INTO entered VALUES ('5-540');
ROLLBACK TO before_bad;
INSERT INTO entered VALUES ('540-1-2');
COMMIT;
SELECT z FROM entered ORDER BY z;
