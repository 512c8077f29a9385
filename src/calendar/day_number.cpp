// Day-number conversion in constant time, with no branch that depends on the
// date once it is judged valid. The days before a year and its leap length
// come from the table YEARS (rules.hpp); the year of a day count from the
// table DAY_BUCKETS below, one entry per 256 days of the cycle, and the month
// and day of a day of the year from PLACES. All are constant data computed
// at compile time from the rules, and checked against them at compile time.
#include "day_number.hpp"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <limits>

#include "rules.hpp"
#include "status.hpp"

namespace zun::engine {
namespace {

// PLACES holds a year's days by the length of its first month, which the
// leap length of a long year takes.
static_assert(LEAP_MONTH == FIRST_MONTH, "the leap length falls on the first month");

// The month and day of every day of a year, by the length of its first
// month: 28 to 31 days in a long year, 29 in a short one, whose 354 days lie
// as those of a long year with a leap length of 29. Each entry holds the
// length of the month above MONTH_SHIFT, the month above DAY_BITS and the
// day below: 4 rows of 385 entries of 16 bits, each row 512 entries long so
// that a row begins at a shift of its number, 4096 bytes, walked from the
// month lengths at compile time. (A short year's twelve months have the
// lengths of a long year's first twelve with a leap length of 29.)
constexpr std::int32_t first_month_days(std::int32_t leap) {
    return rule_month_days(FIRST_MONTH, leap);  // [28, 31]
}
constexpr auto FIRST_MONTH_BOUNDS = [] {
    struct {
        std::int32_t shortest, longest;
    } bounds{first_month_days(SHORT_YEAR), first_month_days(SHORT_YEAR)};
    for (const std::int32_t leap : LEAP_LENGTHS) {
        bounds.shortest = std::min(bounds.shortest, first_month_days(leap));
        bounds.longest = std::max(bounds.longest, first_month_days(leap));
    }
    return bounds;
}();
constexpr std::int32_t SHORTEST_FIRST = FIRST_MONTH_BOUNDS.shortest;    // 28
constexpr std::int32_t LONGEST_FIRST = FIRST_MONTH_BOUNDS.longest;      // 31
constexpr std::int32_t LONGEST_YEAR = SHORT_YEAR_DAYS + LONGEST_FIRST;  // 385 days
constexpr std::uint32_t DAY_BITS = 5;                                   // days 1 to 31
constexpr std::uint32_t MONTH_BITS = 4;                                 // months 1 to 13
constexpr std::uint32_t MONTH_SHIFT = DAY_BITS + MONTH_BITS;            // lengths 28 to 31 above
static_assert(LONG_YEAR_MONTHS < 1 << MONTH_BITS && LONGEST_FIRST < 1 << DAY_BITS &&
                  MONTH_SHIFT + DAY_BITS <= std::numeric_limits<std::uint16_t>::digits,
              "a day, its month and the month's length fit in 16 bits");
constexpr std::uint32_t PLACE_ROW_BITS = 9;
constexpr std::uint32_t PLACE_ROW = 1U << PLACE_ROW_BITS;  // 512
static_assert(LONGEST_YEAR <= PLACE_ROW, "a row of PLACES holds the longest year");
constexpr std::uint32_t PLACE_ROWS = LONGEST_FIRST - SHORTEST_FIRST + 1;  // 4
struct PlaceTable {
    std::uint16_t entry[PLACE_ROWS * PLACE_ROW];  // row r, place p: entry r * PLACE_ROW + p
};
constexpr PlaceTable PLACES = [] {
    PlaceTable t{};
    for (std::int32_t first = SHORTEST_FIRST; first <= LONGEST_FIRST; ++first) {
        std::int32_t place = 0;  // [0, 384]
        for (std::int32_t month = FIRST_MONTH; month <= LONG_YEAR_MONTHS; ++month) {
            const std::int32_t length = rule_month_days(month, first);
            for (std::int32_t day = 1; day <= length; ++day) {
                t.entry[static_cast<std::uint32_t>(first - SHORTEST_FIRST) * PLACE_ROW +
                        static_cast<std::uint32_t>(place++)] =
                    static_cast<std::uint16_t>(length << MONTH_SHIFT | month << DAY_BITS | day);
            }
        }
    }
    return t;
}();

// The row of PLACES of a year with leap length `leap`: [0, 3].
constexpr std::uint32_t place_row(std::int32_t leap) {
    return static_cast<std::uint32_t>(first_month_days(leap) - SHORTEST_FIRST);
}

// The entry of PLACES of the day after `passed` days (0 to the year's length
// - 1, [0, 384]) of a year whose row is `row`.
constexpr std::uint32_t place_of(std::uint32_t row, std::uint32_t passed) {
    return row << PLACE_ROW_BITS | passed;
}

// The month, day and month's length of entry `place` of PLACES: one read.
struct MonthDay {
    std::int32_t month;   // [1, 13]
    std::int32_t day;     // [1, 31]
    std::int32_t length;  // [28, 31]
};
constexpr MonthDay month_of_day(std::uint32_t place) {
    const std::uint32_t e = PLACES.entry[place];
    return {static_cast<std::int32_t>(e >> DAY_BITS & ((1U << MONTH_BITS) - 1)),
            static_cast<std::int32_t>(e & ((1U << DAY_BITS) - 1)),
            static_cast<std::int32_t>(e >> MONTH_SHIFT)};
}

// The readings of MONTHS and PLACES against the months of a year as the
// rules give them, for every leap length (and so, for a short year, that its
// row of PLACES is the one of its first month's length, and that it has no
// thirteenth month).
constexpr bool months_of_a_year_agree(std::int32_t leap) {
    std::int32_t before = 0;
    for (std::int32_t month = FIRST_MONTH; month <= LONG_YEAR_MONTHS; ++month) {
        const std::int32_t length =
            month <= rule_year_months(leap) ? rule_month_days(month, leap) : 0;
        if (table_month_length(month, leap) != length) return false;
        if (length == 0) continue;
        if (table_days_before_month(month, leap) != before) return false;
        for (std::int32_t day = 1; day <= length; ++day) {
            const MonthDay found = month_of_day(
                place_of(place_row(leap), static_cast<std::uint32_t>(before + day - 1)));
            if (found.month != month || found.day != day || found.length != length) return false;
        }
        before += length;
    }
    return true;
}
static_assert(std::all_of(std::begin(LEAP_LENGTHS), std::end(LEAP_LENGTHS), months_of_a_year_agree),
              "MONTHS or PLACES disagrees with the month lengths of the rules");

// The year of a day count, in one read. The days of the cycle (0-based) fall
// into buckets of 256; as no year is shorter, a bucket holds at most one
// first day of a year past its own first day. The entry of a bucket holds the
// year of its first day, that day's place in its year (0-based), the last
// day of the bucket (0-based) that still lies in that year, and the rows of
// PLACES of the year and of the next one: 2410 entries of 32 bits, 9640
// bytes, computed at compile time from YEARS.
constexpr std::uint32_t BUCKET_BITS = 8;
constexpr std::int32_t BUCKET_DAYS = 1 << BUCKET_BITS;
constexpr std::int32_t BUCKETS = (CYCLE_DAYS - 1) / BUCKET_DAYS + 1;  // 2410
static_assert(BUCKET_DAYS <= SHORT_YEAR_DAYS, "no year is shorter than a bucket");
// The fields of an entry, from the lowest bit.
constexpr std::uint32_t YEAR_BITS = 11;  // the year: [1, 1689]
constexpr std::uint32_t PLACE_BITS = 9;  // the place of the first day in its year: [0, 384]
constexpr std::uint32_t TURN_BITS = 8;   // the bucket's last day in that year: [0, 255]
constexpr std::uint32_t ROW_BITS = 2;    // a row of PLACES: [0, 3]
constexpr std::uint32_t PLACE_SHIFT = YEAR_BITS;
constexpr std::uint32_t TURN_SHIFT = PLACE_SHIFT + PLACE_BITS;
constexpr std::uint32_t ROW_SHIFT = TURN_SHIFT + TURN_BITS;
constexpr std::uint32_t NEXT_ROW_SHIFT = ROW_SHIFT + ROW_BITS;
static_assert(CYCLE_YEARS < 1 << YEAR_BITS && LONGEST_YEAR <= 1 << PLACE_BITS &&
                  BUCKET_DAYS == 1 << TURN_BITS && LONGEST_FIRST - SHORTEST_FIRST < 1 << ROW_BITS &&
                  NEXT_ROW_SHIFT + ROW_BITS <= std::numeric_limits<std::uint32_t>::digits,
              "a bucket's year, place, last day of the year and two rows fit in 32 bits");
struct BucketTable {
    std::uint32_t entry[BUCKETS];
};
// The days of the cycle through the end of a year.
constexpr std::int32_t days_through_year(std::int32_t year) {
    return year < CYCLE_YEARS ? table_days_before_year(year + 1) : CYCLE_DAYS;
}
constexpr BucketTable DAY_BUCKETS = [] {
    BucketTable t{};
    std::int32_t year = FIRST_YEAR;
    for (std::int32_t b = 0; b < BUCKETS; ++b) {
        const std::int32_t first_day = b * BUCKET_DAYS;  // days of the cycle before the bucket
        while (year < CYCLE_YEARS && table_days_before_year(year + 1) <= first_day) ++year;
        const std::int32_t in_year = days_through_year(year) - first_day;  // [1, 385]
        const std::int32_t turn = std::min(in_year, BUCKET_DAYS) - 1;
        const std::int32_t next_leap = year < CYCLE_YEARS ? table_leap(year + 1) : SHORT_YEAR;
        t.entry[b] =
            static_cast<std::uint32_t>(year) |
            static_cast<std::uint32_t>(first_day - table_days_before_year(year)) << PLACE_SHIFT |
            static_cast<std::uint32_t>(turn) << TURN_SHIFT |
            place_row(table_leap(year)) << ROW_SHIFT | place_row(next_leap) << NEXT_ROW_SHIFT;
    }
    return t;
}();
constexpr std::uint32_t field(std::uint32_t entry, std::uint32_t shift, std::uint32_t bits) {
    return entry >> shift & ((1U << bits) - 1);
}

// Each bucket's first day lies in its year, at its place; its days through
// the last one in that year lie in the year, the others in the next (or past
// the cycle's end); the rows are those of the year and of the next. The ends
// of the years are read from YEARS.
constexpr bool buckets_agree_with_the_years() {
    for (std::int32_t b = 0; b < BUCKETS; ++b) {
        const std::uint32_t e = DAY_BUCKETS.entry[b];
        const auto year = static_cast<std::int32_t>(field(e, 0, YEAR_BITS));
        const auto place = static_cast<std::int32_t>(field(e, PLACE_SHIFT, PLACE_BITS));
        const auto turn = static_cast<std::int32_t>(field(e, TURN_SHIFT, TURN_BITS));
        const std::int32_t first_day = b * BUCKET_DAYS;  // 0-based, as the days below
        if (year < FIRST_YEAR || year > CYCLE_YEARS ||
            field(e, ROW_SHIFT, ROW_BITS) != place_row(table_leap(year)) ||
            table_days_before_year(year) + place != first_day) {
            return false;
        }
        if (year < CYCLE_YEARS &&
            field(e, NEXT_ROW_SHIFT, ROW_BITS) != place_row(table_leap(year + 1))) {
            return false;
        }
        // Days first_day to first_day + turn lie in the year, and the next
        // one, if the bucket has it, lies past it.
        const std::int32_t after_turn = first_day + turn + 1;
        if (after_turn > days_through_year(year) ||
            (turn < BUCKET_DAYS - 1 && after_turn != days_through_year(year))) {
            return false;
        }
        // The bucket's last day lies in the year or the next, or past the cycle.
        const std::int32_t last_day = first_day + BUCKET_DAYS - 1;
        const std::int32_t through_next = days_through_year(year < CYCLE_YEARS ? year + 1 : year);
        if (last_day < CYCLE_DAYS && last_day >= through_next) return false;
    }
    return true;
}
static_assert(buckets_agree_with_the_years(), "DAY_BUCKETS disagrees with YEARS");

// The ends of the JDN line that zdate_to_jdn yields: day 1 of cycle
// -MAX_CYCLE and the last day of cycle MAX_CYCLE, in 64 bits to be checked.
constexpr std::int64_t FIRST_JDN = std::int64_t{EPOCH_JDN} - std::int64_t{MAX_CYCLE} * CYCLE_DAYS;
constexpr std::int64_t LAST_JDN =
    std::int64_t{EPOCH_JDN} + std::int64_t{MAX_CYCLE} * CYCLE_DAYS + CYCLE_DAYS - 1;
static_assert(std::int64_t{MAX_CYCLE} * CYCLE_DAYS <= INT32_MAX,
              "cycle * CYCLE_DAYS fits in 32 bits for cycles -MAX_CYCLE to MAX_CYCLE");
static_assert(FIRST_JDN >= INT32_MIN && LAST_JDN <= INT32_MAX,
              "every JDN of cycles -MAX_CYCLE to MAX_CYCLE fits in 32 bits");

// The whole cycles between the lowest 32-bit JDN and the epoch, rounded up:
// jdn_to_zdate counts from the first day of cycle -CYCLES_BELOW.
constexpr std::int32_t CYCLES_BELOW = 3480;
static_assert(std::int64_t{INT32_MIN} - EPOCH_JDN + std::int64_t{CYCLES_BELOW} * CYCLE_DAYS >= 0 &&
                  std::int64_t{INT32_MIN} - EPOCH_JDN +
                          std::int64_t{CYCLES_BELOW - 1} * CYCLE_DAYS <
                      0,
              "CYCLES_BELOW is not the count of cycles below the epoch that the 32-bit JDNs reach");

// The bounds that zun.h states for hosts.
static_assert(ZUN_EPOCH_JDN == EPOCH_JDN, "ZUN_EPOCH_JDN disagrees with EPOCH_JDN");
static_assert(ZUN_MAX_CYCLE == MAX_CYCLE, "ZUN_MAX_CYCLE disagrees with MAX_CYCLE");
static_assert(ZUN_MIN_JDN == FIRST_JDN,
              "ZUN_MIN_JDN disagrees with day 1 of cycle -MAX_CYCLE (EPOCH_JDN, CYCLE_DAYS)");
static_assert(ZUN_MAX_JDN == LAST_JDN,
              "ZUN_MAX_JDN disagrees with the last day of cycle MAX_CYCLE (EPOCH_JDN, CYCLE_DAYS)");

// The whole cycles in a count of days from the first day of cycle
// -CYCLES_BELOW: days / CYCLE_DAYS as a multiplication and a shift. The
// multiplier is 2^51 / CYCLE_DAYS rounded up; its excess over that quotient,
// times the largest count, stays below 2^51, so the product floors to the
// quotient for every count, and the product fits in 64 bits.
constexpr auto MOST_DAYS = static_cast<std::uint64_t>(std::int64_t{INT32_MAX} - EPOCH_JDN +
                                                      CYCLES_BELOW * std::int64_t{CYCLE_DAYS});
constexpr std::uint32_t CYCLE_SHIFT = 51;
constexpr std::uint64_t CYCLE_SCALE =
    ((std::uint64_t{1} << CYCLE_SHIFT) + CYCLE_DAYS - 1) / CYCLE_DAYS;
static_assert(CYCLE_SCALE <= UINT64_MAX / MOST_DAYS &&
                  (CYCLE_SCALE * CYCLE_DAYS - (std::uint64_t{1} << CYCLE_SHIFT)) * MOST_DAYS <
                      std::uint64_t{1} << CYCLE_SHIFT,
              "CYCLE_SCALE does not divide every count of days by CYCLE_DAYS");
constexpr std::uint64_t cycles_in(std::uint64_t days) { return days * CYCLE_SCALE >> CYCLE_SHIFT; }

// Writes year, month and day of the day after `passed` days of the cycle
// ([0, 616893]), and 1 in valid and 0 in error; yields the month's length.
std::int32_t zdate_of_day(zdate *rec, std::uint32_t passed) {
    // The year of the bucket's first day, or the next one when the day lies
    // past the last one of that year: one read, one comparison, whose
    // outcome is added and masked in rather than branched on (a date drawn at
    // random would mispredict a branch).
    const std::uint32_t e = DAY_BUCKETS.entry[passed >> BUCKET_BITS];
    const std::uint32_t in_bucket = passed & (BUCKET_DAYS - 1);  // [0, 255]
    const std::uint32_t turn = field(e, TURN_SHIFT, TURN_BITS);
    const std::uint32_t next = in_bucket > turn ? 1 : 0;
    // The day's place in PLACES, in the bucket's year or, past the turn, in
    // the next: both worked out, then one taken by a mask.
    const std::uint32_t in_first =
        place_of(field(e, ROW_SHIFT, ROW_BITS), field(e, PLACE_SHIFT, PLACE_BITS) + in_bucket);
    const std::uint32_t in_next =
        place_of(field(e, NEXT_ROW_SHIFT, ROW_BITS), in_bucket - turn - 1);
    const std::uint32_t place = in_first ^ ((in_first ^ in_next) & (0U - next));
    const auto year = static_cast<std::int32_t>(field(e, 0, YEAR_BITS) + next);  // [1, 1689]

    const MonthDay date = month_of_day(place);
    rec->year = year;
    rec->month = date.month;
    rec->day = date.day;
    set_valid(rec);
    return date.length;  // PLACES holds the length that zmonth_length gives
}

}  // namespace

std::int32_t day_of_cycle_to_zdate(zdate *rec) {
    const std::int32_t count = rec->day_of_cycle;
    if (count < 1 || count > CYCLE_DAYS) [[unlikely]] {
        return set_error(rec, ERR_DAY_OF_CYCLE_RANGE);
    }
    return zdate_of_day(rec, static_cast<std::uint32_t>(count - 1));
}

std::int32_t jdn_to_zdate(zdate *rec) { return date_of_jdn(rec, rec->jdn); }

std::int32_t date_of_jdn(zdate *rec, std::int32_t jdn) {
    // Days from the first day of cycle -CYCLES_BELOW, in 64 bits: a 32-bit JDN
    // minus EPOCH_JDN can exceed 2^31 - 1. Never negative, so the division is
    // unsigned and floors with no correction: the day before the epoch is the
    // last day of cycle -1.
    const auto days = static_cast<std::uint64_t>(std::int64_t{jdn} - EPOCH_JDN +
                                                 CYCLES_BELOW * std::int64_t{CYCLE_DAYS});
    // [136503, 4295103796]
    const std::uint64_t cycles = cycles_in(days);                                // [0, 6962]
    const auto passed = static_cast<std::uint32_t>(days - cycles * CYCLE_DAYS);  // [0, 616893]
    rec->cycle = static_cast<std::int32_t>(cycles) - CYCLES_BELOW;               // [-3480, 3482]
    rec->day_of_cycle = static_cast<std::int32_t>(passed) + 1;                   // [1, 616894]
    return zdate_of_day(rec, passed);
}

}  // namespace zun::engine
