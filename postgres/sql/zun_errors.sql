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
