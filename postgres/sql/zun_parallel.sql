-- A parallel scan of 2 M rows: the zun functions and operators run in the
-- workers and give the same aggregates as a serial scan.
CREATE EXTENSION zun;

-- The Gather node of a query's plan: whether workers were planned and
-- launched, and what they ran (a partial aggregate computes the functions
-- in the workers).
CREATE FUNCTION gather_of(query text)
    RETURNS TABLE (node text, planned boolean, launched boolean, in_workers text)
LANGUAGE plpgsql AS $$
DECLARE
    gather jsonb;
BEGIN
    EXECUTE 'EXPLAIN (ANALYZE, FORMAT JSON) ' || query INTO gather;
    gather := jsonb_path_query_first(gather, 'strict $.**? (@."Node Type" starts with "Gather")');
    RETURN QUERY SELECT gather ->> 'Node Type', (gather ->> 'Workers Planned')::integer > 0,
                        (gather ->> 'Workers Launched')::integer > 0,
                        concat_ws(' ', gather #>> '{Plans,0,Partial Mode}', gather #>> '{Plans,0,Node Type}');
END $$;

-- Days spread over the whole type, one every 2036 days.
CREATE UNLOGGED TABLE spread (id integer, z zdate);
INSERT INTO spread SELECT i, zdate((-2036579229 + i::bigint * 2036)::integer) FROM generate_series(0, 1999999) AS i;
ANALYZE spread;

\set query 'SELECT count(*) AS rows, min(z) AS first, max(z) AS last, sum(z::integer::bigint) AS jdns, sum(zun_year(z)) AS years, count(*) FILTER (WHERE zun_month(z) = 13) AS in_month_13, sum(zun_day_of_cycle(z)) AS day_counts, sum(length(z::text)) AS text_bytes, count(*) FILTER (WHERE zun_try_parse(z::text) = z) AS read_back, count(*) FILTER (WHERE (z + 1) - z = 1 AND z >= ''5-540-1-1'') AS after FROM spread'

SET max_parallel_workers_per_gather = 0;
:query \gset serial_
SELECT * FROM gather_of(:'query');

SET max_parallel_workers_per_gather = 4;
SELECT * FROM gather_of(:'query');
:query \gset parallel_
SELECT :serial_rows = 2000000 AS all_rows, :serial_read_back = :serial_rows AS all_read_back,
       (:'serial_first', :'serial_last', :serial_jdns, :serial_years, :serial_in_month_13,
        :serial_day_counts, :serial_text_bytes, :serial_read_back, :serial_after)
       = (:'parallel_first', :'parallel_last', :parallel_jdns, :parallel_years, :parallel_in_month_13,
          :parallel_day_counts, :parallel_text_bytes, :parallel_read_back, :parallel_after)
       AS same_aggregates;
