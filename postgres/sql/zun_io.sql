-- The zdate type against the shared fixture of expected values: text and
-- binary input and output, the constructor, the integer cast and the zun
-- functions; date texts read strictly (the text in, zun_try_parse) and
-- leniently (zun_parse_lenient). Queries that compare list only the rows
-- that disagree.
CREATE EXTENSION zun;

-- The SQLSTATE and message of the error a statement raises, NULL if none.
-- The later suites of this database use it too.
CREATE FUNCTION zun_test_error(statement text) RETURNS text LANGUAGE plpgsql AS $$
BEGIN
    EXECUTE statement;
    RETURN NULL;
EXCEPTION WHEN OTHERS THEN
    RETURN SQLSTATE || ' ' || SQLERRM;
END $$;

-- The status name in an error message of the extension.
CREATE FUNCTION zun_test_status(error text) RETURNS text LANGUAGE sql IMMUTABLE
    RETURN substring(error FROM '"(?:\.\.\.)?: (ERR_[A-Z0-9_]+), ');

-- The SQLSTATE of a status: the text is no date text (or does not match its
-- pattern) or the pattern is bad, or a value is out of range.
CREATE FUNCTION zun_test_sqlstate(status text) RETURNS text LANGUAGE sql IMMUTABLE
    RETURN CASE WHEN status IN ('ERR_EMPTY_TEXT', 'ERR_SEPARATOR_COUNT', 'ERR_TEXT_FORM',
                                'ERR_TEXT_MISMATCH', 'ERR_PATTERN_INCOMPLETE', 'ERR_FIELD_CONFLICT')
                  OR status LIKE 'ERR_PATTERN_%' THEN '22007' ELSE '22008' END;

-- The fixture, tests/fixture/dates.tsv (or $ZUN_FIXTURE): comments and empty
-- lines dropped, '-' read as NULL, the date text kept as its JSON string.
-- status is the library's reading of a text, strict a strict host's.
CREATE TABLE fixture (
    kind text, cycle integer, year integer, month integer, day integer,
    day_of_cycle integer, jdn integer, gregorian text, month_length text,
    long_year integer, status text, strict text, text text);
\copy fixture FROM PROGRAM 'grep -v -e "^#" -e "^$" "${ZUN_FIXTURE:-$PG_ABS_SRCDIR/../tests/fixture/dates.tsv}"' WITH (FORMAT csv, HEADER match, DELIMITER E'\t', QUOTE E'\x01', NULL '-')
ALTER TABLE fixture ADD COLUMN date_text text;
UPDATE fixture SET date_text = text::json #>> '{}' WHERE kind = 'text';
-- The fixture has rows of each kind, and days both inside and outside the type.
SELECT kind, count(*) > 0 AS present FROM fixture GROUP BY kind ORDER BY kind;
SELECT status, count(*) > 1 AS present FROM fixture WHERE kind = 'day' GROUP BY status ORDER BY status;

-- Days of the type: each field, both ways between JDN, fields and text.
SELECT jdn, cycle, year, month, day, zdate(jdn) AS from_jdn
  FROM fixture
 WHERE kind = 'day' AND status = 'ERR_NONE'
   AND (zdate(jdn)::text <> format('%s-%s-%s-%s', cycle, year, month, day)
        OR format('%s-%s-%s-%s', cycle, year, month, day)::zdate::integer <> jdn
        OR zdate(cycle, year, month, day)::integer <> jdn
        OR zdate(jdn)::text::zdate::integer <> jdn
        OR (zun_cycle(zdate(jdn)), zun_year(zdate(jdn)), zun_month(zdate(jdn)), zun_day(zdate(jdn)))
           <> (cycle, year, month, day)
        OR zun_day_of_cycle(zdate(jdn)) <> day_of_cycle
        OR zun_month_length(zdate(jdn)) <> month_length::integer
        OR zun_is_long_year(year) <> (long_year = 1));

-- Days outside the type, and dates the library refuses: every way in refuses
-- them with the fixture's status.
SELECT kind, jdn, cycle, year, month, day, status, by_fields, by_jdn
  FROM (SELECT *,
               zun_test_error(format('SELECT zdate(%s, %s, %s, %s)', cycle, year, month, day)) AS by_fields,
               CASE WHEN jdn IS NOT NULL THEN zun_test_error(format('SELECT zdate(%s)', jdn)) END AS by_jdn
          FROM fixture WHERE kind IN ('day', 'date') AND status <> 'ERR_NONE') AS refused
 WHERE by_fields IS NULL OR by_fields NOT LIKE zun_test_sqlstate(status) || ' %'
    OR zun_test_status(by_fields) IS DISTINCT FROM status
    OR (jdn IS NOT NULL AND (by_jdn IS NULL OR by_jdn NOT LIKE '22008 %'
                             OR zun_test_status(by_jdn) <> 'ERR_CYCLE_RANGE'));
SELECT year, long_year FROM fixture
 WHERE kind = 'date' AND zun_is_long_year(year) <> (long_year = 1);

-- Date texts, read strictly by the text in and zun_try_parse (the column
-- strict) and as the library reads them by zun_parse_lenient (the column
-- status): a text that reads as a date of cycles -3300 to 3300 is that
-- zdate, the date of its day row.
CREATE FUNCTION zun_test_read(date_text text, strict boolean) RETURNS text LANGUAGE sql
    RETURN zun_test_error(format(CASE WHEN strict THEN 'SELECT %L::zdate'
                                      ELSE 'SELECT zun_parse_lenient(%L)' END, date_text));
SELECT f.text, f.cycle, f.year, f.month, f.day, d.jdn, f.status, f.strict
  FROM fixture f
  LEFT JOIN fixture d ON d.kind = 'day' AND d.status = 'ERR_NONE'
                     AND (d.cycle, d.year, d.month, d.day) = (f.cycle, f.year, f.month, f.day)
 WHERE f.kind = 'text' AND f.status = 'ERR_NONE' AND f.cycle BETWEEN -3300 AND 3300
   AND (d.jdn IS NULL OR zun_parse_lenient(f.date_text)::integer <> d.jdn
        OR CASE WHEN f.strict = 'ERR_NONE'
                THEN f.date_text::zdate::integer <> d.jdn
                     OR zun_try_parse(f.date_text)::integer IS DISTINCT FROM d.jdn
                ELSE false END);

-- A text that reads as a date of another cycle is refused with
-- ERR_CYCLE_RANGE, any other with the status of its reading: strictly,
-- ERR_TEXT_FORM for a text that the library reads but that has another form
-- ("565-12-1x7"), else the library's own. The message quotes the text, and
-- zun_try_parse gives NULL for each text that the text in refuses.
SELECT text, reading, expected, error
  FROM (SELECT f.text, f.date_text, r.reading,
               CASE WHEN r.strict THEN zun_try_parse(f.date_text) END AS parsed,
               zun_test_read(f.date_text, r.strict) AS error,
               CASE WHEN r.status = 'ERR_NONE' THEN 'ERR_CYCLE_RANGE' ELSE r.status END AS expected
          FROM fixture f,
               LATERAL (VALUES ('strict', true, f.strict), ('lenient', false, f.status))
                   AS r(reading, strict, status)
         WHERE f.kind = 'text' AND (r.status <> 'ERR_NONE' OR f.cycle NOT BETWEEN -3300 AND 3300))
       AS refused
 WHERE parsed IS NOT NULL OR error IS NULL
    OR error NOT LIKE zun_test_sqlstate(expected) || ' %'
    OR zun_test_status(error) IS DISTINCT FROM expected
    OR strpos(error, format('"%s"', date_text)) = 0;
SELECT count(*) FILTER (WHERE strict = 'ERR_NONE') > 0 AS accepted,
       count(*) FILTER (WHERE strict = 'ERR_TEXT_FORM') > 0 AS of_another_form,
       count(*) FILTER (WHERE strict NOT IN ('ERR_NONE', 'ERR_TEXT_FORM')) > 0 AS refused_by_the_library
  FROM fixture WHERE kind = 'text';

-- The three forms of a date text, and the text out, which reads back.
SELECT '540-1-1'::zdate AS year_month_day, '5-540-1-1'::zdate AS with_cycle,
       '-5-540-1-1'::zdate AS negative_cycle, zdate(0, 1, 1, 1) AS cycle_0,
       zdate(5, 540, 1, 1) = '540-1-1' AS same_day;
SELECT zun_try_parse('540-1-31') AS bad_day, zun_try_parse('') AS empty,
       zun_try_parse('3301-1-1-1') AS cycle_3301, zun_try_parse(' 5-540-1-1 ') AS spaced;

-- COPY round trips, text and binary, of every day of the fixture.
CREATE TABLE copied (id integer, z zdate);
INSERT INTO copied SELECT row_number() OVER (ORDER BY jdn), zdate(jdn)
  FROM fixture WHERE kind = 'day' AND status = 'ERR_NONE';
CREATE TABLE copied_text (LIKE copied);
CREATE TABLE copied_binary (LIKE copied);
\copy copied TO PROGRAM 'cat > "$PG_ABS_BUILDDIR/results/zun_copy.txt"'
\copy copied_text FROM PROGRAM 'cat "$PG_ABS_BUILDDIR/results/zun_copy.txt"'
\copy copied TO PROGRAM 'cat > "$PG_ABS_BUILDDIR/results/zun_copy.bin"' WITH (FORMAT binary)
\copy copied_binary FROM PROGRAM 'cat "$PG_ABS_BUILDDIR/results/zun_copy.bin"' WITH (FORMAT binary)
SELECT (SELECT count(*) FROM copied) > 0 AS rows,
       NOT EXISTS (SELECT * FROM copied EXCEPT SELECT * FROM copied_text)
       AND NOT EXISTS (SELECT * FROM copied_text EXCEPT SELECT * FROM copied) AS text_equal,
       NOT EXISTS (SELECT * FROM copied EXCEPT SELECT * FROM copied_binary)
       AND NOT EXISTS (SELECT * FROM copied_binary EXCEPT SELECT * FROM copied) AS binary_equal;

-- Binary input refuses a JDN outside the type: here the day after the last,
-- 2035538065 (0x7953d891), and the day before the first, -2036579230
-- (0x869c4462), each as one field of a binary COPY.
CREATE TABLE received (z zdate);
\copy received FROM PROGRAM 'printf "PGCOPY\n\377\r\n\0\0\0\0\0\0\0\0\0\0\1\0\0\0\4\171\123\330\221\377\377"' WITH (FORMAT binary)
\copy received FROM PROGRAM 'printf "PGCOPY\n\377\r\n\0\0\0\0\0\0\0\0\0\0\1\0\0\0\4\206\234\104\142\377\377"' WITH (FORMAT binary)
-- and takes the last day itself, 2035538064 (0x7953d890).
\copy received FROM PROGRAM 'printf "PGCOPY\n\377\r\n\0\0\0\0\0\0\0\0\0\0\1\0\0\0\4\171\123\330\220\377\377"' WITH (FORMAT binary)
SELECT z, z::integer FROM received;
