-- pg_dump of a database with zdate, zdaterange and zdate[] columns, restored
-- into a new database: every value comes back equal, the last day of cycle
-- 3300 and a range ending on it included.
\set regress_db :DBNAME
SET client_min_messages = warning;
DROP DATABASE IF EXISTS zun_dump_source;
DROP DATABASE IF EXISTS zun_dump_restored;
CREATE DATABASE zun_dump_source TEMPLATE template0;
CREATE DATABASE zun_dump_restored TEMPLATE template0;

\c zun_dump_source
CREATE EXTENSION zun;
CREATE TABLE dated (
    id integer PRIMARY KEY,
    z zdate NOT NULL,
    during zdaterange,
    seen zdate[],
    year integer GENERATED ALWAYS AS (zun_year(z)) STORED,
    CHECK (z >= '-3300-1-1-1'));
CREATE INDEX dated_z ON dated (z);
-- Days spread over the whole type, both ends included.
INSERT INTO dated (id, z, during, seen)
SELECT i, z,
       CASE i % 4 WHEN 0 THEN zdaterange(z, '3300-1689-13-29', '[]')
                  WHEN 1 THEN zdaterange(z, NULL)
                  WHEN 2 THEN zdaterange(z, z, '()') END,
       CASE WHEN i % 3 = 0 THEN ARRAY[z, '5-540-1-1'::zdate] END
  FROM generate_series(0, 100) AS i,
       LATERAL (SELECT zdate((-2036579229 + (i::bigint * 4072117293) / 100)::integer) AS z) AS d;
SELECT count(*) AS source_count,
       string_agg(format('%s %s %s %s %s', id, z, during, seen, year), '; ' ORDER BY id) AS source_rows
  FROM dated \gset
SELECT min(z), max(z), count(*) FILTER (WHERE upper_inc(during)) AS inclusive_ranges FROM dated;

\! pg_dump zun_dump_source | psql -X -q -v ON_ERROR_STOP=1 -d zun_dump_restored >/dev/null

\c zun_dump_restored
SELECT count(*) = :source_count AS same_count,
       string_agg(format('%s %s %s %s %s', id, z, during, seen, year), '; ' ORDER BY id)
           = :'source_rows' AS same_values
  FROM dated;
-- The index came back, and serves.
SET enable_seqscan = off;
EXPLAIN (COSTS OFF) SELECT id FROM dated WHERE z = '3300-1689-13-29';
SELECT id FROM dated WHERE z = '3300-1689-13-29';

\c :regress_db
DROP DATABASE zun_dump_source;
DROP DATABASE zun_dump_restored;
