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
// month above DAY_BITS and the day below: 4 rows of 385 entries of 16 bits,
// 3080 bytes, walked from the month lengths at compile time.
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
struct PlaceTable {
    std::uint16_t entry[LONGEST_FIRST - SHORTEST_FIRST + 1][LONGEST_YEAR];
};
constexpr PlaceTable PLACES = [] {
    PlaceTable t{};
    for (std::int32_t first = SHORTEST_FIRST; first <= LONGEST_FIRST; ++first) {
        std::int32_t place = 0;  // [0, 384]
        for (std::int32_t month = FIRST_MONTH; month <= LONG_YEAR_MONTHS; ++month) {
            for (std::int32_t day = 1; day <= rule_month_days(month, first); ++day) {
                t.entry[first - SHORTEST_FIRST][place++] =
                    static_cast<std::uint16_t>(month << DAY_BITS | day);
            }
        }
    }
    return t;
}();

// The month and day of day `rest` (1 to the year's length, [1, 385]) of a
// year with leap length `leap`: one read of PLACES.
struct MonthDay {
    std::int32_t month;  // [1, 13]
    std::int32_t day;    // [1, 31]
};
constexpr MonthDay month_of_day(std::int32_t rest, std::int32_t leap) {
    const std::uint32_t e = PLACES.entry[first_month_days(leap) - SHORTEST_FIRST][rest - 1];
    return {static_cast<std::int32_t>(e >> DAY_BITS),
            static_cast<std::int32_t>(e & ((1U << DAY_BITS) - 1))};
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
            const MonthDay found = month_of_day(before + day, leap);
            if (found.month != month || found.day != day) return false;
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
// year of its first day, that day's place in its year (0-based), and the leap
// lengths of the year and of the next one: 2410 entries of 32 bits, 9640
// bytes, computed at compile time from YEARS.
constexpr std::uint32_t BUCKET_BITS = 8;
constexpr std::int32_t BUCKET_DAYS = 1 << BUCKET_BITS;
constexpr std::int32_t BUCKETS = (CYCLE_DAYS - 1) / BUCKET_DAYS + 1;  // 2410
static_assert(BUCKET_DAYS <= SHORT_YEAR_DAYS, "no year is shorter than a bucket");
// The fields of an entry, from the lowest bit.
constexpr std::uint32_t YEAR_BITS = 11;  // the year: [1, 1689]
constexpr std::uint32_t PLACE_BITS = 9;  // the place of the first day in its year: [0, 384]
constexpr std::uint32_t PLACE_SHIFT = YEAR_BITS;
constexpr std::uint32_t LEAP_SHIFT = PLACE_SHIFT + PLACE_BITS;
constexpr std::uint32_t NEXT_LEAP_SHIFT = LEAP_SHIFT + LEAP_BITS;
static_assert(CYCLE_YEARS < 1 << YEAR_BITS && LONGEST_YEAR <= 1 << PLACE_BITS &&
                  NEXT_LEAP_SHIFT + LEAP_BITS <= std::numeric_limits<std::uint32_t>::digits,
              "a bucket's year, place and two leap lengths fit in 32 bits");
struct BucketTable {
    std::uint32_t entry[BUCKETS];
};
constexpr BucketTable DAY_BUCKETS = [] {
    BucketTable t{};
    std::int32_t year = FIRST_YEAR;
    for (std::int32_t b = 0; b < BUCKETS; ++b) {
        const std::int32_t first_day = b * BUCKET_DAYS;  // days of the cycle before the bucket
        while (year < CYCLE_YEARS && table_days_before_year(year + 1) <= first_day) ++year;
        const std::int32_t next_leap = year < CYCLE_YEARS ? table_leap(year + 1) : SHORT_YEAR;
        t.entry[b] = static_cast<std::uint32_t>(year) |
                     static_cast<std::uint32_t>(first_day - table_days_before_year(year))
                         << PLACE_SHIFT |
                     static_cast<std::uint32_t>(table_leap(year)) << LEAP_SHIFT |
                     static_cast<std::uint32_t>(next_leap) << NEXT_LEAP_SHIFT;
    }
    return t;
}();
constexpr std::uint32_t field(std::uint32_t entry, std::uint32_t shift, std::uint32_t bits) {
    return entry >> shift & ((1U << bits) - 1);
}

// Each bucket's first day lies in its year, at its place, with the leap
// lengths of that year and the next; every day of the bucket lies in that
// year or the next. The ends of the years are read from YEARS.
constexpr std::int32_t days_through_year(std::int32_t year) {
    return year < CYCLE_YEARS ? table_days_before_year(year + 1) : CYCLE_DAYS;
}
constexpr bool buckets_agree_with_the_years() {
    for (std::int32_t b = 0; b < BUCKETS; ++b) {
        const std::uint32_t e = DAY_BUCKETS.entry[b];
        const auto year = static_cast<std::int32_t>(field(e, 0, YEAR_BITS));
        const auto place = static_cast<std::int32_t>(field(e, PLACE_SHIFT, PLACE_BITS));
        const auto leap = static_cast<std::int32_t>(field(e, LEAP_SHIFT, LEAP_BITS));
        const auto next = static_cast<std::int32_t>(field(e, NEXT_LEAP_SHIFT, LEAP_BITS));
        const std::int32_t first_day = b * BUCKET_DAYS;  // 0-based, as the last day below
        if (year < FIRST_YEAR || year > CYCLE_YEARS || leap != table_leap(year) ||
            table_days_before_year(year) + place != first_day ||
            first_day >= days_through_year(year)) {
            return false;
        }
        if (year < CYCLE_YEARS && next != table_leap(year + 1)) return false;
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

// 1 for a condition that holds, else 0: the conversion adds and multiplies
// by it in place of choosing, so that the compiler emits no branch that a
// date drawn at random would mispredict.
constexpr std::int32_t one_if(bool condition) { return condition ? 1 : 0; }

}  // namespace

std::int32_t day_of_cycle_to_zdate(zdate *rec) {
    const std::int32_t count = rec->day_of_cycle;
    if (count < 1 || count > CYCLE_DAYS) [[unlikely]] {
        return set_error(rec, ERR_DAY_OF_CYCLE_RANGE);
    }

    // The year of the bucket's first day, or the next one when the day lies
    // past the end of that year: one read, one comparison.
    const auto passed = static_cast<std::uint32_t>(count - 1);  // days before it: [0, 616893]
    const std::uint32_t e = DAY_BUCKETS.entry[passed >> BUCKET_BITS];
    const auto in_bucket = static_cast<std::int32_t>(passed & (BUCKET_DAYS - 1));  // [0, 255]
    const auto first_year = static_cast<std::int32_t>(field(e, 0, YEAR_BITS));
    const auto first_leap = static_cast<std::int32_t>(field(e, LEAP_SHIFT, LEAP_BITS));
    const std::int32_t first_length = SHORT_YEAR_DAYS + first_leap;  // [354, 385]
    const std::int32_t place =
        static_cast<std::int32_t>(field(e, PLACE_SHIFT, PLACE_BITS)) + in_bucket;  // [0, 639]
    const std::int32_t next = one_if(place >= first_length);
    const std::int32_t year = first_year + next;  // [1, 1689]
    const auto next_leap = static_cast<std::int32_t>(field(e, NEXT_LEAP_SHIFT, LEAP_BITS));
    const std::int32_t leap = first_leap + next * (next_leap - first_leap);
    const std::int32_t rest = place - next * first_length + 1;  // [1, 385]

    const MonthDay date = month_of_day(rest, leap);
    rec->year = year;
    rec->month = date.month;
    rec->day = date.day;
    rec->valid = 1;
    // The month length through the function that zmonth_length uses, fed the
    // leap length already known: it stores 0 in error.
    return month_length_in_year(rec, leap);
}

std::int32_t jdn_to_zdate(zdate *rec) {
    // Days from the first day of cycle -CYCLES_BELOW, in 64 bits: a 32-bit JDN
    // minus EPOCH_JDN can exceed 2^31 - 1. Never negative, so the division is
    // unsigned and floors with no correction: the day before the epoch is the
    // last day of cycle -1.
    const auto days = static_cast<std::uint64_t>(std::int64_t{rec->jdn} - EPOCH_JDN +
                                                 CYCLES_BELOW * std::int64_t{CYCLE_DAYS});
    // [136503, 4295103796]
    rec->cycle = static_cast<std::int32_t>(days / CYCLE_DAYS) - CYCLES_BELOW;  // [-3480, 3482]
    rec->day_of_cycle = static_cast<std::int32_t>(days % CYCLE_DAYS) + 1;      // [1, 616894]
    return day_of_cycle_to_zdate(rec);
}

}  // namespace zun::engine
