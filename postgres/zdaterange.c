/*
 * zdaterange, the range type of zdate: a discrete range, as daterange is for
 * date. Its canonical form includes the lower bound and excludes the upper
 * one, "[)", except at the last day of cycle 3300, whose following day is no
 * zdate: a range ending on it keeps its upper bound inclusive, so that every
 * range value prints as a text that reads back.
 */

/* zdate_pg.h includes postgres.h, which comes before any other header. */
/* clang-format off */
#include "zdate_pg.h"
#include "utils/rangetypes.h"
/* clang-format on */

ZDATE_SQL_FUNCTION(zdaterange_canonical);
Datum zdaterange_canonical(PG_FUNCTION_ARGS) {
    RangeType *range = PG_GETARG_RANGE_P(0);
    TypeCacheEntry *typcache = range_get_typcache(fcinfo, RangeTypeGetOid(range));
    RangeBound lower;
    RangeBound upper;
    bool empty;

    range_deserialize(typcache, range, &lower, &upper, &empty);
    if (empty) PG_RETURN_RANGE_P(range);

    /* (last day, ...) and (..., first day) hold no zdate at all. */
    if ((!lower.infinite && !lower.inclusive && DatumGetZDate(lower.val) == ZUN_MAX_JDN) ||
        (!upper.infinite && !upper.inclusive && DatumGetZDate(upper.val) == ZUN_MIN_JDN))
        PG_RETURN_RANGE_P(make_empty_range(typcache));

    if (!lower.infinite && !lower.inclusive) {
        lower.val = ZDateGetDatum(DatumGetZDate(lower.val) + 1);
        lower.inclusive = true;
    }
    if (!upper.infinite && upper.inclusive && DatumGetZDate(upper.val) != ZUN_MAX_JDN) {
        upper.val = ZDateGetDatum(DatumGetZDate(upper.val) + 1);
        upper.inclusive = false;
    }
    PG_RETURN_RANGE_P(range_serialize(typcache, &lower, &upper, false));
}

/* The days between two zdates, for the planner and GiST. */
ZDATE_SQL_FUNCTION(zdate_subdiff);
Datum zdate_subdiff(PG_FUNCTION_ARGS) {
    PG_RETURN_FLOAT8((float8)PG_GETARG_ZDATE(0) - (float8)PG_GETARG_ZDATE(1));
}
