-- SPDX-License-Identifier: MIT
-- The zun extension from version 1.1 to 1.2: the reading of dates by a
-- pattern and from timestamps. The objects are those that zun--1.2.sql
-- creates after the ones of 1.1.

\echo Use "ALTER EXTENSION zun UPDATE TO '1.2'" to load this file. \quit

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
