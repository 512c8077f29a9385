/*
 * Reading zdates from text as people write them: zun_parse(text, pattern),
 * the inverse of zun_format, by zun_parse of zun_parse.h, the pattern reader
 * of every host; zun_parse_lenient(text), the library's own reading of a date
 * text, which the type's text in (zdate.c) reads strictly; and
 * zun_try_parse(text), the strict reading that gives NULL instead of an error.
 */

/* zdate_pg.h includes postgres.h, which comes before any other header. */
/* clang-format off */
#include "zdate_pg.h"
#include "zun_format.h"
#include "zun_parse.h"
#include "utils/builtins.h"
/* clang-format on */

/* zun_parse(text, pattern): the zdate that the text names, read by the
 * pattern, as to_date reads a date. What zun_parse_describe says of a
 * refusal is the message: a bad pattern, or one that names no whole date,
 * quoted alone (22007); a text that does not match it or whose fields
 * disagree (22007), or a date out of range (22008), quoted with the pattern. */
ZDATE_SQL_FUNCTION(zdate_parse_text);
Datum zdate_parse_text(PG_FUNCTION_ARGS) {
    char *input = text_to_cstring(PG_GETARG_TEXT_PP(0));
    char *pattern = text_to_cstring(PG_GETARG_TEXT_PP(1));
    zdate rec;

    if (zun_parse(input, pattern, &rec) == 0) {
        char message[ZDATE_PARSE_MESSAGE_SIZE];

        zun_parse_describe(message, sizeof message, input, pattern);
        if (rec.error == ERR_PATTERN_DIRECTIVE || rec.error == ERR_PATTERN_LONE_PERCENT ||
            rec.error == ERR_PATTERN_LENGTH || rec.error == ERR_PATTERN_INCOMPLETE)
            zdate_report_message(rec.error, "invalid zun_parse pattern", pattern, message, NULL);
        zdate_report_message(rec.error,
                             psprintf("invalid zdate %s by pattern", zdate_quoted(input)), pattern,
                             message, input);
    }
    pfree(input);
    pfree(pattern);
    PG_RETURN_ZDATE(rec.jdn);
}

/* zun_parse_lenient(text): the zdate of a date text as zdate_str_to_zdate
 * reads it ("565-12-1x7" is 5-565-12-1); its errors are those of the text in. */
ZDATE_SQL_FUNCTION(zdate_parse_lenient);
Datum zdate_parse_lenient(PG_FUNCTION_ARGS) {
    char *input = text_to_cstring(PG_GETARG_TEXT_PP(0));
    zdate rec;

    if (zdate_read_text(input, false, &rec) != ERR_NONE)
        zdate_report_refused(&rec, "invalid zdate", input, input);
    pfree(input);
    PG_RETURN_ZDATE(rec.jdn);
}

/* zun_try_parse(text): the zdate of a date text read strictly, as the text in
 * reads it; NULL for any other text. */
ZDATE_SQL_FUNCTION(zun_try_parse);
Datum zun_try_parse(PG_FUNCTION_ARGS) {
    char *input = text_to_cstring(PG_GETARG_TEXT_PP(0));
    zdate rec;
    int32 status = zdate_read_text(input, true, &rec);

    pfree(input);
    if (status != ERR_NONE) PG_RETURN_NULL();
    PG_RETURN_ZDATE(rec.jdn);
}
