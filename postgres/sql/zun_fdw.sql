-- Across servers: the remote server (ZUN_PG_REMOTE_HOST, ZUN_PG_REMOTE_PORT)
-- holds a table with a zdate column; this server reaches it through
-- postgres_fdw with the extension named, so filters and sorts by zdate
-- operators and zun functions run where the rows are.
\getenv remote_host ZUN_PG_REMOTE_HOST
\getenv remote_port ZUN_PG_REMOTE_PORT
\getenv local_host PGHOST
\getenv local_port PGPORT
\set regress_db :DBNAME
SET client_min_messages = warning;

-- The remote table.
\c postgres - :remote_host :remote_port
DROP DATABASE IF EXISTS zun_remote;
CREATE DATABASE zun_remote TEMPLATE template0;
\c zun_remote - :remote_host :remote_port
CREATE EXTENSION zun;
CREATE TABLE stays (id integer PRIMARY KEY, guest text, arrival zdate, nights integer);
INSERT INTO stays SELECT i, 'guest ' || i, zdate(2451934 + (i * 37) % 2000), i % 10 + 1
  FROM generate_series(1, 5000) AS i;
CREATE INDEX stays_arrival ON stays (arrival);
ANALYZE stays;
\set query 'SELECT id, arrival, nights FROM stays WHERE arrival >= ''5-540-6-1'' AND arrival + nights < ''5-541-1-1'' AND zun_month(arrival) <> 13 AND zun_day(arrival) BETWEEN 10 AND 20 ORDER BY arrival DESC, id'
SELECT count(*) AS remote_count, string_agg(format('%s %s %s', id, arrival, nights), '; ') AS remote_rows
  FROM (:query) AS q \gset

-- This server: the foreign table, and the query shipped whole (the remote
-- server's estimates show that its index sorts cheaper than this server).
\c :regress_db - :local_host :local_port
SET client_min_messages = warning;
-- docs/postgres.md shows the lines between the markers, as this file's
-- expected output holds them: the plan's lines without a table around them.
\pset format unaligned
\pset tuples_only on
-- example begin foreign
CREATE EXTENSION zun;
CREATE EXTENSION postgres_fdw;
CREATE SERVER remote FOREIGN DATA WRAPPER postgres_fdw
    OPTIONS (host :'remote_host', port :'remote_port', dbname 'zun_remote', extensions 'zun', use_remote_estimate 'true');
CREATE USER MAPPING FOR CURRENT_USER SERVER remote;
IMPORT FOREIGN SCHEMA public LIMIT TO (stays) FROM SERVER remote INTO public;
EXPLAIN (VERBOSE, COSTS OFF)
SELECT id, arrival FROM stays
 WHERE arrival >= '5-540-6-1' AND zun_month(arrival) <> 13 ORDER BY arrival;
-- example end foreign
\pset format aligned
\pset tuples_only off
EXPLAIN (VERBOSE, COSTS OFF) :query;
SELECT :remote_count > 0 AS found, count(*) = :remote_count AS same_count,
       string_agg(format('%s %s %s', id, arrival, nights), '; ') = :'remote_rows' AS same_rows
  FROM (:query) AS q;

-- Without the extension named, the same query filters and sorts here.
ALTER SERVER remote OPTIONS (DROP extensions);
EXPLAIN (VERBOSE, COSTS OFF) :query;

\c postgres - :remote_host :remote_port
DROP DATABASE zun_remote WITH (FORCE);
\c :regress_db - :local_host :local_port
