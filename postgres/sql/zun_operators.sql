-- Comparison, arithmetic, and the B-tree and hash operator classes as the
-- planner uses them.

-- The fixture's days in JDN order: each is below the next by every operator,
-- and sorting by zdate gives the same order.
CREATE TABLE days AS
    SELECT jdn, zdate(jdn) AS z FROM fixture WHERE kind = 'day' AND status = 'ERR_NONE';
SELECT a.z, b.z AS next
  FROM (SELECT z, lead(z) OVER (ORDER BY jdn) AS next FROM days) AS a
  JOIN days b ON b.z = a.next
 WHERE NOT (a.z < b.z AND a.z <= b.z AND b.z > a.z AND b.z >= a.z AND a.z <> b.z
            AND NOT a.z = b.z AND NOT a.z > b.z AND NOT a.z >= b.z AND NOT b.z < a.z
            AND NOT b.z <= a.z AND a.z = a.z AND a.z <= a.z AND a.z >= a.z AND NOT a.z <> a.z
            AND NOT a.z < a.z);
SELECT (SELECT array_agg(jdn ORDER BY z) FROM days) = (SELECT array_agg(jdn ORDER BY jdn) FROM days)
       AS sorted_as_jdn,
       (SELECT array_agg(jdn ORDER BY z DESC) FROM days) = (SELECT array_agg(jdn ORDER BY jdn DESC) FROM days)
       AS descending;

-- Day arithmetic; the difference is a bigint, as the type spans more than
-- 2^31 days.
SELECT '5-540-1-1'::zdate + 30 AS plus, 30 + '5-540-1-1'::zdate AS plus_commuted,
       '5-540-2-1'::zdate - 30 AS minus, '5-540-1-1'::zdate - '5-539-1-1'::zdate AS year_539,
       '3300-1689-13-29'::zdate - '-3300-1-1-1'::zdate AS whole_range,
       '-3300-1-1-1'::zdate - '3300-1689-13-29'::zdate AS negative,
       pg_typeof('5-540-1-1'::zdate - '5-540-1-1'::zdate) AS difference_type;
SELECT jdn, z FROM days
 WHERE jdn BETWEEN -2036579229 + 1000 AND 2035538064 - 1000
   AND ((z + 1000)::integer <> jdn + 1000 OR (z - 1000)::integer <> jdn - 1000
        OR (z + 1000) - z <> 1000 OR z - (z - 1000) <> 1000);

-- An index: equality, a range and ORDER BY use it.
CREATE TABLE events (id integer, z zdate);
INSERT INTO events SELECT i, zdate(2451934 + i % 5000) FROM generate_series(0, 19999) AS i;
CREATE INDEX events_z ON events (z);
ANALYZE events;
SET enable_seqscan = off;
SET enable_bitmapscan = off;
EXPLAIN (COSTS OFF) SELECT * FROM events WHERE z = '5-540-1-1';
SELECT count(*) FROM events WHERE z = '5-540-1-1';
EXPLAIN (COSTS OFF) SELECT * FROM events WHERE z >= '5-540-1-1' AND z < '5-540-2-1';
-- (Month 1 of year 540 has 30 days.)
SELECT count(*), min(z), max(z) FROM events WHERE z >= '5-540-1-1' AND z < '5-540-2-1';
EXPLAIN (COSTS OFF) SELECT z FROM events ORDER BY z DESC LIMIT 5;
SELECT array_agg(z::integer) = '{2456933, 2456933, 2456933, 2456933, 2456932}' AS latest
  FROM (SELECT z FROM events ORDER BY z DESC LIMIT 5) AS l;
EXPLAIN (COSTS OFF) SELECT min(z), max(z) FROM events;
SELECT min(z) = zdate(2451934) AS earliest, max(z) = zdate(2456933) AS latest FROM events;
-- The comparison operators are leakproof: a security barrier view lets the
-- condition reach the index.
CREATE VIEW even_events WITH (security_barrier) AS SELECT * FROM events WHERE id % 2 = 0;
EXPLAIN (COSTS OFF) SELECT * FROM even_events WHERE z = '5-540-1-1';
RESET enable_seqscan;
RESET enable_bitmapscan;

-- Joins: by hashing and by merging, with the same rows.
CREATE TABLE holidays (name text, z zdate);
INSERT INTO holidays VALUES ('new year 540', '5-540-1-1'), ('month 13 of 540', '5-540-13-1'),
                            ('new year 541', '5-541-1-1'), ('not in events', '5-1-1-1');
ANALYZE holidays;
SET enable_nestloop = off;
SET enable_mergejoin = off;
EXPLAIN (COSTS OFF) SELECT h.name, count(*) FROM holidays h JOIN events e ON e.z = h.z GROUP BY h.name;
SELECT h.name, count(*) FROM holidays h JOIN events e ON e.z = h.z GROUP BY h.name ORDER BY h.name;
SET enable_hashjoin = off;
SET enable_mergejoin = on;
EXPLAIN (COSTS OFF) SELECT h.name, count(*) FROM holidays h JOIN events e ON e.z = h.z GROUP BY h.name;
SELECT h.name, count(*) FROM holidays h JOIN events e ON e.z = h.z GROUP BY h.name ORDER BY h.name;
RESET enable_nestloop;
RESET enable_hashjoin;
RESET enable_mergejoin;

-- DISTINCT by hashing and by sorting.
SET enable_sort = off;
EXPLAIN (COSTS OFF) SELECT DISTINCT z FROM events;
SELECT count(*) FROM (SELECT DISTINCT z FROM events) AS d;
RESET enable_sort;
SET enable_hashagg = off;
EXPLAIN (COSTS OFF) SELECT DISTINCT z FROM events;
SELECT count(*) FROM (SELECT DISTINCT z FROM events) AS d;
RESET enable_hashagg;

-- Hash partitioning by zdate (extended hashing): the rows spread over the
-- partitions, and an equality scans one.
CREATE TABLE partitioned (id integer, z zdate) PARTITION BY HASH (z);
CREATE TABLE partitioned_0 PARTITION OF partitioned FOR VALUES WITH (MODULUS 4, REMAINDER 0);
CREATE TABLE partitioned_1 PARTITION OF partitioned FOR VALUES WITH (MODULUS 4, REMAINDER 1);
CREATE TABLE partitioned_2 PARTITION OF partitioned FOR VALUES WITH (MODULUS 4, REMAINDER 2);
CREATE TABLE partitioned_3 PARTITION OF partitioned FOR VALUES WITH (MODULUS 4, REMAINDER 3);
INSERT INTO partitioned SELECT * FROM events;
SELECT count(*) AS rows, count(DISTINCT tableoid) AS partitions FROM partitioned;
EXPLAIN (COSTS OFF) SELECT * FROM partitioned WHERE z = '5-540-1-1';
SELECT count(*) FROM partitioned WHERE z = '5-540-1-1';

-- Every function of the extension is immutable and parallel safe, and every
-- one in C strict, so that indexes, parallel workers and foreign servers may
-- use them; but the cast from timestamptz, which follows the session's time
-- zone, is stable.
SELECT p.oid::regprocedure, p.provolatile, p.proparallel, p.proisstrict
  FROM pg_proc p
  JOIN pg_depend d ON d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e'
  JOIN pg_extension x ON x.oid = d.refobjid AND x.extname = 'zun'
 WHERE (p.provolatile <> 'i' AND p.oid <> 'zdate(timestamptz)'::regprocedure) OR p.proparallel <> 's'
    OR (NOT p.proisstrict AND p.prolang = (SELECT oid FROM pg_language WHERE lanname = 'c'));
CREATE INDEX events_year ON events (zun_year(z));
