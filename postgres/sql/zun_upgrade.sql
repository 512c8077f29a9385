-- Versions 1.0 and 1.1 of the extension installed and updated to the
-- default version, 1.2, each in a database of its own: 1.0 to 1.1 adds
-- calendar arithmetic, 1.1 to 1.2 the reading of dates by a pattern and the
-- casts from timestamps; each step changes nothing else, the objects reached
-- are those of a new install of 1.2, and the data of 1.0 stays as it was.
\set regress_db :DBNAME
SET client_min_messages = warning;
DROP DATABASE IF EXISTS zun_upgraded;
DROP DATABASE IF EXISTS zun_upgraded_from_1_1;
DROP DATABASE IF EXISTS zun_installed;
CREATE DATABASE zun_upgraded TEMPLATE template0;
\c zun_upgraded
-- Each object of the extension, and for a function what a caller relies on.
CREATE FUNCTION zun_test_members() RETURNS SETOF text LANGUAGE sql STABLE AS $$
SELECT pg_describe_object(d.classid, d.objid, d.objsubid)
       || coalesce((SELECT format(' returns %s%s, %s %s %s, %s %s %s', CASE WHEN p.proretset THEN 'setof ' END,
                                  p.prorettype::regtype, p.provolatile, p.proisstrict, p.proparallel,
                                  l.lanname, p.probin, p.prosrc)
                      FROM pg_proc p JOIN pg_language l ON l.oid = p.prolang
                     WHERE d.classid = 'pg_proc'::regclass AND p.oid = d.objid), '')
       || coalesce((SELECT ': ' || description FROM pg_description c
                     WHERE (c.classoid, c.objoid, c.objsubid) = (d.classid, d.objid, d.objsubid)), '')
  FROM pg_depend d
 WHERE d.refclassid = 'pg_extension'::regclass AND d.deptype = 'e'
   AND d.refobjid = (SELECT oid FROM pg_extension WHERE extname = 'zun')
$$;
\c :regress_db
CREATE DATABASE zun_upgraded_from_1_1 TEMPLATE zun_upgraded;
CREATE DATABASE zun_installed TEMPLATE zun_upgraded;

\c zun_upgraded
SET client_min_messages = warning;
SELECT name, version, installed FROM pg_available_extension_versions WHERE name = 'zun' ORDER BY version;
SELECT source, target, path FROM pg_extension_update_paths('zun') WHERE path IS NOT NULL ORDER BY source, target;
CREATE EXTENSION zun VERSION '1.0';
CREATE TABLE dated (z zdate PRIMARY KEY, during zdaterange);
INSERT INTO dated VALUES ('5-540-12-30', '[5-540-1-1,5-540-13-29]'), ('3300-1689-13-29', '[3300-1689-13-1,)');
CREATE TABLE members_1_0 AS SELECT * FROM zun_test_members() AS m;
SELECT to_regprocedure('zun_add_months(zdate, integer)') AS before_update;
ALTER EXTENSION zun UPDATE TO '1.1';
SELECT extversion FROM pg_extension WHERE extname = 'zun';
-- What the update added, and that it removed nothing.
SELECT m AS added FROM zun_test_members() AS m EXCEPT SELECT m FROM members_1_0 ORDER BY 1;
SELECT m AS removed FROM members_1_0 EXCEPT SELECT m FROM zun_test_members() AS m ORDER BY 1;
-- The new functions on the data of 1.0.
SELECT z, during, zun_add_months(z, -1) AS month_before, zun_months_between(lower(during), z) AS months,
       z <@ zun_year_range(lower(during)) AS in_year
  FROM dated ORDER BY z;
CREATE TABLE members_1_1 AS SELECT * FROM zun_test_members() AS m;
SELECT to_regprocedure('zun_parse(text, text)') AS before_update;
ALTER EXTENSION zun UPDATE;
SELECT extversion FROM pg_extension WHERE extname = 'zun';
SELECT m AS added FROM zun_test_members() AS m EXCEPT SELECT m FROM members_1_1 ORDER BY 1;
SELECT m AS removed FROM members_1_1 EXCEPT SELECT m FROM zun_test_members() AS m ORDER BY 1;
SELECT z, zun_format(z, '%-d %B %Y, cycle %K') AS written,
       zun_parse(zun_format(z, '%-d %B %Y, cycle %K'), '%-d %B %Y, cycle %K') = z AS read_back,
       zun_parse_lenient(z::text || 'x') = z AS lenient
  FROM dated ORDER BY z;
SELECT timestamp '2001-01-24 12:00'::zdate AS from_timestamp, now()::zdate = CURRENT_DATE::zdate AS today;
SELECT string_agg(m, E'\n' ORDER BY m) AS upgraded_members FROM zun_test_members() AS m \gset

\c zun_upgraded_from_1_1
SET client_min_messages = warning;
CREATE EXTENSION zun VERSION '1.1';
CREATE TABLE members_1_1 AS SELECT * FROM zun_test_members() AS m;
ALTER EXTENSION zun UPDATE;
SELECT extversion FROM pg_extension WHERE extname = 'zun';
SELECT m AS added FROM zun_test_members() AS m EXCEPT SELECT m FROM members_1_1 ORDER BY 1;
SELECT string_agg(m, E'\n' ORDER BY m) = :'upgraded_members' AS same_as_updated_from_1_0
  FROM zun_test_members() AS m;

\c zun_installed
SET client_min_messages = warning;
CREATE EXTENSION zun;
SELECT extversion FROM pg_extension WHERE extname = 'zun';
SELECT string_agg(m, E'\n' ORDER BY m) = :'upgraded_members' AS same_as_updated FROM zun_test_members() AS m;

\c :regress_db
DROP DATABASE zun_upgraded;
DROP DATABASE zun_upgraded_from_1_1;
DROP DATABASE zun_installed;
