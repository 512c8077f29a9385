-- Casts between zdate and date, and between zdate and integer (the JDN).
-- All four are explicit. Dates print in ISO form.
SET datestyle = ISO;

-- The fixture's days that date holds (JDN 0 on): zdate -> date gives the
-- fixture's proleptic Gregorian date (astronomical years: year 0 is 1 BC),
-- and date -> zdate gives the day back.
CREATE FUNCTION zun_test_gregorian(iso text) RETURNS date LANGUAGE sql IMMUTABLE
    RETURN (SELECT make_date(CASE WHEN f[1]::integer <= 0 THEN f[1]::integer - 1 ELSE f[1]::integer END,
                             f[2]::integer, f[3]::integer)
              FROM regexp_match(iso, '^([+-]?\d+)-(\d\d)-(\d\d)$') AS f);
SELECT jdn, gregorian, zdate(jdn)::date AS as_date
  FROM fixture
 WHERE kind = 'day' AND status = 'ERR_NONE' AND jdn >= 0
   AND (zdate(jdn)::date <> zun_test_gregorian(gregorian)
        OR zun_test_gregorian(gregorian)::zdate::integer <> jdn);
SELECT count(*) > 0 AS checked FROM fixture
 WHERE kind = 'day' AND status = 'ERR_NONE' AND jdn >= 0 AND gregorian <> 'none';

-- The ends of date's range: its first day (JDN 0) and the day before, which
-- has a Gregorian date that date cannot hold; its last day, beyond cycle
-- 3300; its infinities. And the last zdate, which date holds.
SELECT '4714-11-24 BC'::date::zdate AS first_date, zdate(0)::date AS jdn_0,
       '3300-1689-13-29'::zdate::date AS last_zdate, '5568401-10-29'::date::zdate AS back;
SELECT zdate(-1)::date;
SELECT '5874897-12-31'::date::zdate;
SELECT 'infinity'::date::zdate;
SELECT '-infinity'::date::zdate;

-- Integers: the JDN, at both ends of the type.
SELECT zdate(-2036579229) AS first, zdate(2035538064) AS last,
       '-3300-1-1-1'::zdate::integer AS first_jdn, '3300-1689-13-29'::zdate::integer AS last_jdn,
       2451934::zdate AS cast_in, CAST('5-540-1-1'::zdate AS integer) AS cast_out;
SELECT 2035538065::zdate;
SELECT (-2036579230)::zdate;

-- No cast is applied unasked.
SELECT '5-540-1-1'::zdate = 2451934;
SELECT '5-540-1-1'::zdate = '2001-01-24'::date;
CREATE TABLE assigned (z zdate, d date, n integer);
INSERT INTO assigned (z) VALUES (2451934);
INSERT INTO assigned (z) VALUES ('2001-01-24'::date);
INSERT INTO assigned (d) VALUES ('5-540-1-1'::zdate);
INSERT INTO assigned (n) VALUES ('5-540-1-1'::zdate);
