#!/bin/sh
# SPDX-License-Identifier: MIT
# Measures the zdate type against PostgreSQL's date on a server of its own and
# prints two ratios (goal: at most 1.0 each):
#
#   text -> zdate / text -> date   casting a text column of 1 M date texts to
#                                  zdate, over casting one of 1 M ISO dates to date
#   zdate::text / date::text       writing 1 M values of each type as text
#
# Each query runs RUNS times (default 7), the two of a ratio taking turns; a
# ratio compares the fastest run of each. One backend, no parallel workers and
# no JIT, so that the ratios compare the per-row work. Builds and installs the
# extension first (as root), with PGXS in BUILD_DIR (default: build-postgres).
#
#   bench/postgres_ratios.sh [BUILD_DIR]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-postgres}
runs=${RUNS:-7}
servers=$root/postgres/tests/servers.sh
mkdir -p "$build"
state=$build/bench-servers.env

make -C "$build" -s -f "$root/postgres/Makefile"
make -C "$build" -s -f "$root/postgres/Makefile" install
trap '"$servers" stop "$state"' EXIT
"$servers" start "$state" >/dev/null

"$servers" run "$state" psql -X -q -d postgres -v ON_ERROR_STOP=1 -v runs="$runs" <<'SQL'
CREATE DATABASE zun_bench TEMPLATE template0;
\c zun_bench
CREATE EXTENSION zun;
SET datestyle = ISO;
SET jit = off;
SET max_parallel_workers_per_gather = 0;

-- 1 M days from 5-540-1-1 on (one in every 3, spread over some 8000 years),
-- as texts and as values, in columns: a literal would be cast once, when the
-- query is planned.
CREATE UNLOGGED TABLE texts AS
    SELECT z::text AS z, z::date::text AS d
      FROM (SELECT zdate(2451934 + i * 3) AS z FROM generate_series(0, 999999) AS i) AS s;
CREATE UNLOGGED TABLE typed AS SELECT z::zdate AS z, d::date AS d FROM texts;
VACUUM ANALYZE texts;
VACUUM ANALYZE typed;

-- The fastest of :runs runs of each query, the two taking turns (ms).
CREATE FUNCTION best_of(runs integer, a text, b text, OUT a_ms float8, OUT b_ms float8)
LANGUAGE plpgsql AS $$
DECLARE
    started timestamptz;
BEGIN
    a_ms := 'Infinity';
    b_ms := 'Infinity';
    FOR i IN 1..runs LOOP
        started := clock_timestamp();
        EXECUTE a;
        a_ms := least(a_ms, 1000 * extract(epoch FROM clock_timestamp() - started));
        started := clock_timestamp();
        EXECUTE b;
        b_ms := least(b_ms, 1000 * extract(epoch FROM clock_timestamp() - started));
    END LOOP;
END $$;

SELECT format('text -> zdate / text -> date: %s (%s ms / %s ms, 1 M rows, best of %s)',
              round((a_ms / b_ms)::numeric, 2), round(a_ms::numeric), round(b_ms::numeric), :runs)
  FROM best_of(:runs, 'SELECT count(z::zdate) FROM texts', 'SELECT count(d::date) FROM texts') \g (tuples_only=on format=unaligned)
SELECT format('zdate::text / date::text: %s (%s ms / %s ms, 1 M rows, best of %s)',
              round((a_ms / b_ms)::numeric, 2), round(a_ms::numeric), round(b_ms::numeric), :runs)
  FROM best_of(:runs, 'SELECT count(z::text) FROM typed', 'SELECT count(d::text) FROM typed') \g (tuples_only=on format=unaligned)
SQL
