-- Gregorian dates as PostgreSQL holds them: the casts from timestamp and
-- timestamptz (the date in the session's time zone, as ::date gives it),
-- today (CURRENT_DATE::zdate), and the date-times of the shared table
-- tests/fixture/datetimes.tsv (or $ZUN_DATETIMES) that timestamp reads.
SET datestyle = ISO;

-- One instant in two time zones: its date, and so its zdate, is the date
-- there. A timestamp without a time zone has one date in every zone.
CREATE TABLE instants (at timestamptz, local timestamp);
INSERT INTO instants VALUES ('2026-12-25 00:30:00+00', '2026-12-25 00:30:00'),
                            ('2026-12-25 23:30:00+00', '2026-12-25 23:30:00');
SET TIME ZONE 'UTC';
SELECT at, at::date AS date, at::zdate AS zdate, local::zdate AS local_zdate,
       at::zdate = at::date::zdate AS as_date
  FROM instants ORDER BY at;
SET TIME ZONE 'Asia/Tokyo';
SELECT at, at::date AS date, at::zdate AS zdate, local::zdate AS local_zdate,
       at::zdate = at::date::zdate AS as_date
  FROM instants ORDER BY at;

-- Today is CURRENT_DATE::zdate (through the cast from date), the date of
-- now() in the session's time zone, in each zone.
SELECT CURRENT_DATE::zdate = now()::zdate AS today, now()::zdate = now()::date::zdate AS now_as_date,
       localtimestamp::zdate = CURRENT_DATE::zdate AS local_today;
SET TIME ZONE 'UTC';
SELECT CURRENT_DATE::zdate = now()::zdate AS today, now()::zdate = now()::date::zdate AS now_as_date,
       localtimestamp::zdate = CURRENT_DATE::zdate AS local_today;

-- The days of dates.tsv (the table fixture of zun_io) that timestamp holds,
-- at their first and last second: the fixture's JDN, by the proleptic
-- Gregorian date of zun_casts; in UTC, a timestamptz too.
SELECT jdn, gregorian
  FROM (SELECT jdn, gregorian, zun_test_gregorian(gregorian) AS day FROM fixture
         WHERE kind = 'day' AND status = 'ERR_NONE' AND jdn BETWEEN 0 AND 109203527) AS d
 WHERE (day + time '00:00:00')::zdate::integer <> jdn OR (day + time '23:59:59.999999')::zdate::integer <> jdn
    OR ((day + time '23:59:59.999999') AT TIME ZONE 'UTC')::zdate::integer <> jdn;
SELECT count(*) > 10 AS checked FROM fixture
 WHERE kind = 'day' AND status = 'ERR_NONE' AND jdn BETWEEN 0 AND 109203527;

-- The ends of timestamp's range, both zdates; its infinities, none.
SELECT '4714-11-24 00:00:00 BC'::timestamp::zdate AS first, '294276-12-31 23:59:59'::timestamp::zdate AS last,
       '4714-11-24 00:00:00+00 BC'::timestamptz::zdate AS first_tz;
SELECT 'infinity'::timestamp::zdate;
SELECT '-infinity'::timestamp::zdate;
SELECT 'infinity'::timestamptz::zdate;

-- The cast from timestamptz follows the session's time zone, so it is
-- STABLE and serves no index; the one from timestamp is IMMUTABLE.
SELECT p.oid::regprocedure, provolatile, proisstrict, proparallel
  FROM pg_proc p WHERE proname = 'zdate' AND proargtypes[0] IN ('timestamp'::regtype, 'timestamptz'::regtype)
 ORDER BY p.oid::regprocedure::text;
CREATE INDEX instants_local ON instants (zdate(local));
CREATE INDEX instants_at ON instants (zdate(at));
-- No cast is applied unasked.
CREATE TABLE assigned_days (z zdate);
INSERT INTO assigned_days SELECT now();
INSERT INTO assigned_days SELECT localtimestamp;

-- The table's date-times that timestamp reads (it reads no year 0 and no
-- signed year, and moves 24:00 and a leap second to the next day, as the
-- day's first instant): their zdate is that of the table's Gregorian date.
CREATE TABLE datetimes (text text, date text);
\copy datetimes FROM PROGRAM 'grep -v -e "^#" -e "^$" "${ZUN_DATETIMES:-$PG_ABS_SRCDIR/../tests/fixture/datetimes.tsv}"' WITH (FORMAT csv, HEADER match, DELIMITER E'\t', QUOTE E'\x01', NULL '-')
UPDATE datetimes SET text = text::json #>> '{}';
CREATE FUNCTION zun_test_timestamp(text text) RETURNS timestamp LANGUAGE plpgsql AS $$
BEGIN
    RETURN text::timestamp;
EXCEPTION WHEN OTHERS THEN
    RETURN NULL;
END $$;
ALTER TABLE datetimes ADD COLUMN read timestamp;
UPDATE datetimes SET read = zun_test_timestamp(text)
 WHERE date IS NOT NULL AND text !~ '[Tt ]24:|:60';
SELECT text, date, read, read::zdate AS got
  FROM datetimes
 WHERE read IS NOT NULL AND read::zdate <> zun_test_gregorian(date)::zdate;
SELECT count(*) FILTER (WHERE read IS NOT NULL) > 5 AS compared FROM datetimes;
