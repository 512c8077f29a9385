-- SPDX-License-Identifier: MIT
-- The zun extension, version 1.2: the zdate type, its casts, operators,
-- operator classes and range type, the zun functions, calendar arithmetic,
-- and the reading of dates by a pattern and from timestamps.

\echo Use "CREATE EXTENSION zun" to load this file. \quit

-- ---- The type -------------------------------------------------------------
-- A zdate is stored as its JDN: 4 bytes, passed by value, ordered as the
-- calendar. Text in is a date text of the form [-]cycle-year-month-day or
-- year-month-day, digits only ("540-1-1", "5-540-1-1", "-5-540-1-1"), read
-- by zdate_str_to_zdate; text out is "cycle-year-month-day".

CREATE TYPE zdate;

CREATE FUNCTION zdate_in(cstring) RETURNS zdate
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zdate_out(zdate) RETURNS cstring
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zdate_recv(internal) RETURNS zdate
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zdate_send(zdate) RETURNS bytea
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

CREATE TYPE zdate (
    INPUT = zdate_in,
    OUTPUT = zdate_out,
    RECEIVE = zdate_recv,
    SEND = zdate_send,
    INTERNALLENGTH = 4,
    PASSEDBYVALUE,
    ALIGNMENT = int4,
    STORAGE = plain,
    CATEGORY = 'D'
);
COMMENT ON TYPE zdate IS 'a day of the zun calendar, cycles -3300 to 3300';

CREATE FUNCTION zdate(cycle integer, year integer, month integer, day integer) RETURNS zdate
    AS 'MODULE_PATHNAME', 'zdate_make' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

-- ---- Casts ------------------------------------------------------------------

CREATE FUNCTION zdate(integer) RETURNS zdate
    AS 'MODULE_PATHNAME', 'zdate_from_jdn' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zdate(date) RETURNS zdate
    AS 'MODULE_PATHNAME', 'zdate_from_date' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION date(zdate) RETURNS date
    AS 'MODULE_PATHNAME', 'zdate_date' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

-- zdate -> text builds its text directly (as an assignment cast, as the
-- conversion through zdate_out it replaces); text -> zdate reads it with zdate_in.
CREATE FUNCTION text(zdate) RETURNS text
    AS 'MODULE_PATHNAME', 'zdate_to_text' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

CREATE CAST (zdate AS text) WITH FUNCTION text(zdate) AS ASSIGNMENT;
CREATE CAST (integer AS zdate) WITH FUNCTION zdate(integer);
CREATE CAST (zdate AS integer) WITHOUT FUNCTION;
CREATE CAST (date AS zdate) WITH FUNCTION zdate(date);
CREATE CAST (zdate AS date) WITH FUNCTION date(zdate);

-- ---- Comparison -------------------------------------------------------------
-- The order of zdates is the order of their JDNs: the backend's int4
-- functions compare and hash them.

CREATE FUNCTION zdate_eq(zdate, zdate) RETURNS boolean
    AS 'int4eq' LANGUAGE internal IMMUTABLE STRICT LEAKPROOF PARALLEL SAFE;
CREATE FUNCTION zdate_ne(zdate, zdate) RETURNS boolean
    AS 'int4ne' LANGUAGE internal IMMUTABLE STRICT LEAKPROOF PARALLEL SAFE;
CREATE FUNCTION zdate_lt(zdate, zdate) RETURNS boolean
    AS 'int4lt' LANGUAGE internal IMMUTABLE STRICT LEAKPROOF PARALLEL SAFE;
CREATE FUNCTION zdate_le(zdate, zdate) RETURNS boolean
    AS 'int4le' LANGUAGE internal IMMUTABLE STRICT LEAKPROOF PARALLEL SAFE;
CREATE FUNCTION zdate_gt(zdate, zdate) RETURNS boolean
    AS 'int4gt' LANGUAGE internal IMMUTABLE STRICT LEAKPROOF PARALLEL SAFE;
CREATE FUNCTION zdate_ge(zdate, zdate) RETURNS boolean
    AS 'int4ge' LANGUAGE internal IMMUTABLE STRICT LEAKPROOF PARALLEL SAFE;
CREATE FUNCTION zdate_cmp(zdate, zdate) RETURNS integer
    AS 'btint4cmp' LANGUAGE internal IMMUTABLE STRICT LEAKPROOF PARALLEL SAFE;
CREATE FUNCTION zdate_sortsupport(internal) RETURNS void
    AS 'btint4sortsupport' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zdate_hash(zdate) RETURNS integer
    AS 'hashint4' LANGUAGE internal IMMUTABLE STRICT LEAKPROOF PARALLEL SAFE;
CREATE FUNCTION zdate_hash_extended(zdate, bigint) RETURNS bigint
    AS 'hashint4extended' LANGUAGE internal IMMUTABLE STRICT LEAKPROOF PARALLEL SAFE;

CREATE OPERATOR = (
    LEFTARG = zdate, RIGHTARG = zdate, FUNCTION = zdate_eq,
    COMMUTATOR = =, NEGATOR = <>, RESTRICT = eqsel, JOIN = eqjoinsel,
    HASHES, MERGES
);
CREATE OPERATOR <> (
    LEFTARG = zdate, RIGHTARG = zdate, FUNCTION = zdate_ne,
    COMMUTATOR = <>, NEGATOR = =, RESTRICT = neqsel, JOIN = neqjoinsel
);
CREATE OPERATOR < (
    LEFTARG = zdate, RIGHTARG = zdate, FUNCTION = zdate_lt,
    COMMUTATOR = >, NEGATOR = >=, RESTRICT = scalarltsel, JOIN = scalarltjoinsel
);
CREATE OPERATOR <= (
    LEFTARG = zdate, RIGHTARG = zdate, FUNCTION = zdate_le,
    COMMUTATOR = >=, NEGATOR = >, RESTRICT = scalarlesel, JOIN = scalarlejoinsel
);
CREATE OPERATOR > (
    LEFTARG = zdate, RIGHTARG = zdate, FUNCTION = zdate_gt,
    COMMUTATOR = <, NEGATOR = <=, RESTRICT = scalargtsel, JOIN = scalargtjoinsel
);
CREATE OPERATOR >= (
    LEFTARG = zdate, RIGHTARG = zdate, FUNCTION = zdate_ge,
    COMMUTATOR = <=, NEGATOR = <, RESTRICT = scalargesel, JOIN = scalargejoinsel
);

-- Support 4 (btequalimage): equal zdates are equal bytes, so B-tree
-- indexes deduplicate them.
CREATE OPERATOR CLASS zdate_ops
    DEFAULT FOR TYPE zdate USING btree AS
        OPERATOR 1 <,
        OPERATOR 2 <=,
        OPERATOR 3 =,
        OPERATOR 4 >=,
        OPERATOR 5 >,
        FUNCTION 1 zdate_cmp(zdate, zdate),
        FUNCTION 2 zdate_sortsupport(internal),
        FUNCTION 4 btequalimage(oid);

-- Support 2 (extended hashing, with a seed) serves PARTITION BY HASH.
CREATE OPERATOR CLASS zdate_hash_ops
    DEFAULT FOR TYPE zdate USING hash AS
        OPERATOR 1 =,
        FUNCTION 1 zdate_hash(zdate),
        FUNCTION 2 zdate_hash_extended(zdate, bigint);

-- The earliest and the latest zdate of a set, also in parallel plans and from
-- an index.
CREATE FUNCTION zdate_smaller(zdate, zdate) RETURNS zdate
    AS 'int4smaller' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zdate_larger(zdate, zdate) RETURNS zdate
    AS 'int4larger' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE AGGREGATE min(zdate) (
    SFUNC = zdate_smaller, STYPE = zdate, COMBINEFUNC = zdate_smaller, SORTOP = <, PARALLEL = SAFE
);
CREATE AGGREGATE max(zdate) (
    SFUNC = zdate_larger, STYPE = zdate, COMBINEFUNC = zdate_larger, SORTOP = >, PARALLEL = SAFE
);

-- ---- Arithmetic -------------------------------------------------------------

CREATE FUNCTION zdate_pl_days(zdate, integer) RETURNS zdate
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zdate_days_pl(integer, zdate) RETURNS zdate
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zdate_mi_days(zdate, integer) RETURNS zdate
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zdate_mi(zdate, zdate) RETURNS bigint
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

CREATE OPERATOR + (
    LEFTARG = zdate, RIGHTARG = integer, FUNCTION = zdate_pl_days, COMMUTATOR = +
);
CREATE OPERATOR + (
    LEFTARG = integer, RIGHTARG = zdate, FUNCTION = zdate_days_pl, COMMUTATOR = +
);
CREATE OPERATOR - (LEFTARG = zdate, RIGHTARG = integer, FUNCTION = zdate_mi_days);
CREATE OPERATOR - (LEFTARG = zdate, RIGHTARG = zdate, FUNCTION = zdate_mi);

-- ---- Range type -------------------------------------------------------------
-- Discrete, canonical form [) (a range ending on the last day of cycle 3300
-- keeps that bound inclusive).

CREATE TYPE zdaterange;

CREATE FUNCTION zdaterange_canonical(zdaterange) RETURNS zdaterange
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zdate_subdiff(zdate, zdate) RETURNS double precision
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

CREATE TYPE zdaterange AS RANGE (
    SUBTYPE = zdate,
    SUBTYPE_OPCLASS = zdate_ops,
    CANONICAL = zdaterange_canonical,
    SUBTYPE_DIFF = zdate_subdiff
);

-- ---- Functions --------------------------------------------------------------

CREATE FUNCTION zun_cycle(zdate) RETURNS integer
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zun_year(zdate) RETURNS integer
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zun_month(zdate) RETURNS integer
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zun_day(zdate) RETURNS integer
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zun_day_of_cycle(zdate) RETURNS integer
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zun_month_length(zdate) RETURNS integer
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zun_is_long_year(integer) RETURNS boolean
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zun_try_parse(text) RETURNS zdate
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
-- The zdate written by a pattern ('%-d %B %Y': '1 Astarte 540'), with the
-- directives of every zun host (zun_format.h).
CREATE FUNCTION zun_format(zdate, text) RETURNS text
    AS 'MODULE_PATHNAME', 'zdate_format_text' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

-- ---- Calendar arithmetic (1.1) ----------------------------------------------
-- Months and years are counted along the calendar: a long year has 13 months.
-- A day past the end of the month reached becomes its last day, and month 13
-- of a year that has none becomes month 12. No zdate + interval: an interval
-- stores '1 year' as 12 months, a month short in a long year.

CREATE FUNCTION zun_add_months(zdate, integer) RETURNS zdate
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zun_add_years(zdate, integer) RETURNS zdate
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
-- The whole months (years) from the first date to the second.
CREATE FUNCTION zun_months_between(zdate, zdate) RETURNS integer
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zun_years_between(zdate, zdate) RETURNS integer
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
-- The first (last) day of the month or year that holds the date: the unit is
-- 'month' or 'year', as for date_trunc.
CREATE FUNCTION zun_trunc(text, zdate) RETURNS zdate
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zun_last_day(text, zdate) RETURNS zdate
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
-- The days of the month (year) that holds the date.
CREATE FUNCTION zun_month_range(zdate) RETURNS zdaterange
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zun_year_range(zdate) RETURNS zdaterange
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
-- The ISO weekday, 1 (Monday) to 7 (Sunday), and the day of the year, 1 to 385.
CREATE FUNCTION zun_weekday(zdate) RETURNS integer
    AS 'MODULE_PATHNAME', 'zdate_weekday' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zun_day_of_year(zdate) RETURNS integer
    AS 'MODULE_PATHNAME', 'zdate_day_of_year' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
-- The days from start to stop, step days apart (1 when not given).
CREATE FUNCTION generate_series(zdate, zdate) RETURNS SETOF zdate
    AS 'MODULE_PATHNAME', 'zdate_series' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION generate_series(zdate, zdate, integer) RETURNS SETOF zdate
    AS 'MODULE_PATHNAME', 'zdate_series' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

-- ---- Reading dates (1.2) ----------------------------------------------------
-- The text in reads strictly since 1.2's module: a text that
-- zdate_str_to_zdate reads but that has another form ("565-12-1x7") is
-- refused with ERR_TEXT_FORM. zun_parse_lenient reads as the library does.
CREATE FUNCTION zun_parse_lenient(text) RETURNS zdate
    AS 'MODULE_PATHNAME', 'zdate_parse_lenient' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
-- The zdate of a text read by a pattern of zun_format ('1 Astarte 540',
-- '%-d %B %Y'), as to_date reads a date.
CREATE FUNCTION zun_parse(text, text) RETURNS zdate
    AS 'MODULE_PATHNAME', 'zdate_parse_text' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
-- The day of a timestamp's date, as ::date gives it: for timestamptz the date
-- in the session's time zone, so that one is STABLE.
CREATE FUNCTION zdate(timestamp) RETURNS zdate
    AS 'MODULE_PATHNAME', 'zdate_from_timestamp' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zdate(timestamptz) RETURNS zdate
    AS 'MODULE_PATHNAME', 'zdate_from_timestamptz' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE CAST (timestamp AS zdate) WITH FUNCTION zdate(timestamp);
CREATE CAST (timestamptz AS zdate) WITH FUNCTION zdate(timestamptz);
