// Day-number conversion in constant time, with no branch that depends on the
// date once it is judged valid. The days before a year and its leap length
// come from the table YEARS (rules.hpp); the year of a day count from the
// table DAY_BUCKETS below, one entry per 256 days of the cycle. Both are
// constant data computed at compile time from the rules, and checked here
// against a second derivation: the days before a year counted from the
// digits of the year (multiples of 9 and 3 by division, the digit-sum years
// by counting digit strings), with no walk over the years.
#include "day_number.hpp"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <limits>
#include <type_traits>
#include <utility>

#include "rules.hpp"
#include "status.hpp"

namespace zun::engine {
namespace {

// Years of a cycle have at most four decimal digits.
constexpr std::int32_t MAX_DIGITS = 4;
constexpr std::int32_t MAX_DIGIT_SUM = (DECIMAL_BASE - 1) * MAX_DIGITS;  // 36
static_assert(CYCLE_YEARS < 10000, "years of a cycle fit in four digits");

// The count of the digit sums below rests on these facts of the rules. The
// digit-sum years are counted among all numbers, so no multiple of 3 may have
// one of the rules' sums (a number and its digit sum leave the same remainder
// by 3), and the sums must differ and be sums that four digits can have. The
// table of the days of a year (PLACES) is chosen by the length of the first
// month, so the leap length must fall on it.
constexpr bool digit_sum_rules_apart() {
    for (std::size_t r = 0; r < DIGIT_SUM_RULE_COUNT; ++r) {
        const std::int32_t sum = DIGIT_SUM_RULES[r].sum;
        if (sum % DIVISOR_3 == 0 || sum < 0 || sum > MAX_DIGIT_SUM) return false;
        for (std::size_t other = 0; other < r; ++other) {
            if (DIGIT_SUM_RULES[other].sum == sum) return false;
        }
    }
    return true;
}
static_assert(digit_sum_rules_apart(),
              "DIGIT_SUM_A, _B, _C: each must differ from the others, be no multiple of 3 and at "
              "most 36");
static_assert(DIVISOR_9 % DIVISOR_3 == 0, "every multiple of DIVISOR_9 is one of DIVISOR_3");
static_assert(LEAP_MONTH == FIRST_MONTH, "the leap length falls on the first month");

// How many strings of k decimal digits (k in [0, 3], leading zeros allowed)
// have a digit sum of at most r. The table runs over r from -SUM_PAD (no
// string) to MAX_DIGIT_SUM (all 10^k strings), so that the counts below read
// it without clamping. It counts digit strings, not years, and holds nothing
// of the calendar's rules.
constexpr std::int32_t SUM_PAD = MAX_DIGIT_SUM + DECIMAL_BASE - 1;  // 45
struct DigitStringCounts {
    std::int32_t up_to[MAX_DIGITS][SUM_PAD + MAX_DIGIT_SUM + 1];
};
constexpr DigitStringCounts STRINGS = [] {
    DigitStringCounts c{};
    std::int32_t exact[MAX_DIGITS][MAX_DIGIT_SUM + 1]{};
    exact[0][0] = 1;  // the empty string
    for (std::int32_t k = 1; k < MAX_DIGITS; ++k) {
        for (std::int32_t r = 0; r <= MAX_DIGIT_SUM; ++r) {
            for (std::int32_t d = 0; d < DECIMAL_BASE && d <= r; ++d) {
                exact[k][r] += exact[k - 1][r - d];
            }
        }
    }
    for (std::int32_t k = 0; k < MAX_DIGITS; ++k) {
        std::int32_t sum = 0;
        for (std::int32_t r = 0; r <= MAX_DIGIT_SUM; ++r) {
            c.up_to[k][SUM_PAD + r] = sum += exact[k][r];
        }
    }
    return c;
}();

// Place values of the four digits of a year, the most significant first;
// unsigned, as the digits are taken by unsigned division (no sign to fix).
constexpr std::uint32_t PLACE[MAX_DIGITS] = {1000, 100, 10, 1};
constexpr auto UNSIGNED_BASE = static_cast<std::uint32_t>(DECIMAL_BASE);

// Calls each(r) for r = 0, 1, ... of DIGIT_SUM_RULES, r a compile-time
// constant, so that each rule's counts are kept apart.
template <typename Each>
constexpr void for_each_rule(Each each) {
    [&each]<std::size_t... R>(std::index_sequence<R...>) {
        (each(std::integral_constant<std::size_t, R>{}), ...);
    }
    (std::make_index_sequence<DIGIT_SUM_RULE_COUNT>{});
}

// How many numbers of 1..n (n in [0, 9999]) have the digit sum of each rule
// of DIGIT_SUM_RULES. Walks the digits of n from the most significant: at a
// digit d with k digits after it, every smaller digit t followed by any k
// digits gives numbers below n, of which those whose k digits sum to
// s - prefix - t count; over t in [0, d - 1] that is a sum in
// [s - prefix - d + 1, s - prefix]. No branch depends on n.
struct DigitSumCounts {
    std::int32_t of_rule[DIGIT_SUM_RULE_COUNT];  // [0, 9], [0, 30], [0, 20] over 1..1689
    std::int32_t of_n;                           // the digit sum of n itself: [0, 36]
};
constexpr DigitSumCounts count_digit_sums(std::int32_t n) {
    DigitSumCounts counts{};
    const auto digits = static_cast<std::uint32_t>(n);  // n is not negative
    std::int32_t prefix = 0;  // digit sum of the digits of n passed so far: [0, 36]
    for (std::int32_t i = 0; i < MAX_DIGITS; ++i) {
        const auto d = static_cast<std::int32_t>(digits / PLACE[i] % UNSIGNED_BASE);  // [0, 9]
        // The counts for the k = 3 - i digits after this one, shifted so that
        // at[s] counts the sums up to s - prefix and below_d[s] those up to
        // s - prefix - d. prefix is at most 27 before the last digit, so read
        // at s in [0, 36] they stay inside the row: offsets 45 - prefix + s
        // and 45 - prefix - d + s, in [9, 81].
        const std::int32_t *at = STRINGS.up_to[MAX_DIGITS - 1 - i] + (SUM_PAD - prefix);
        const std::int32_t *below_d = at - d;
        for_each_rule([&](auto r) {
            const std::int32_t s = DIGIT_SUM_RULES[r].sum;
            counts.of_rule[r] += at[s] - below_d[s];
        });
        prefix += d;
    }
    // n itself.
    for_each_rule([&](auto r) { counts.of_rule[r] += prefix == DIGIT_SUM_RULES[r].sum ? 1 : 0; });
    counts.of_n = prefix;
    return counts;
}

// Days of the years 1..passed (passed in [0, 1689]), given how many of them
// have the digit sum of each rule: 354 for every year, and the leap lengths
// of the multiples of 9, of the other multiples of 3 and of the digit-sum years.
constexpr std::int32_t days_of_years(std::int32_t passed, const DigitSumCounts &sums) {
    const std::int32_t div9 = passed / DIVISOR_9;         // [0, 187]
    const std::int32_t div3 = passed / DIVISOR_3 - div9;  // [0, 376]
    // Every term grows with passed: at most the days of the whole cycle,
    // 354 * 1689 + 30 * 187 + 31 * 376 + 28 * 9 + 29 * 30 + 30 * 20 = 616894.
    std::int32_t days = SHORT_YEAR_DAYS * passed + DIV9_DAYS * div9 + DIV3_DAYS * div3;
    for_each_rule([&](auto r) { days += DIGIT_SUM_RULES[r].leap_days * sums.of_rule[r]; });
    return days;  // [0, 616894]
}

// The days of the cycle before year `year` (1 to 1689) and before the year
// after it, from one count over the digits: the years 1..year less the year
// itself are the years before it.
struct YearBounds {
    std::int32_t before;  // [0, 616509]
    std::int32_t after;   // [354, 616894]
};
constexpr YearBounds year_bounds(std::int32_t year) {
    const DigitSumCounts through = count_digit_sums(year);
    DigitSumCounts before = through;
    for_each_rule(
        [&](auto r) { before.of_rule[r] -= through.of_n == DIGIT_SUM_RULES[r].sum ? 1 : 0; });
    const std::int32_t passed = year - FIRST_YEAR;  // [0, 1688]
    return {days_of_years(passed, before), days_of_years(passed + 1, through)};
}

// The month and day of every day of a year, by the length of its first
// month: 28 to 31 days in a long year, 29 in a short one, whose 354 days lie
// as those of a long year with a leap length of 29. Each entry holds the
// month above DAY_BITS and the day below: 4 rows of 385 entries of 16 bits,
// 3080 bytes, walked from the month lengths at compile time.
constexpr std::int32_t first_month_days(std::int32_t leap) {
    return days_of_month(FIRST_MONTH, leap);  // [28, 31]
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
            for (std::int32_t day = 1; day <= days_of_month(month, first); ++day) {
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
        const std::int32_t length = month <= months_of_year(leap) ? days_of_month(month, leap) : 0;
        if (month_length(month, leap) != length) return false;
        if (length == 0) continue;
        if (days_before_month(month, leap) != before) return false;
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

// The table of year starts against the count from the digits, for the years
// first..last: the days before each year and through it. In two halves,
// each a constant expression of its own: each takes under 400000 of clang's
// 2^20 constexpr steps and under 3 million of g++'s 2^25 operations.
constexpr bool years_agree_with_the_digits(std::int32_t first, std::int32_t last) {
    for (std::int32_t year = first; year <= last; ++year) {
        const YearBounds bounds = year_bounds(year);
        const std::int32_t before = days_before_year(year);
        if (bounds.before != before || bounds.after != before + days_of_year(leap_of_year(year))) {
            return false;
        }
    }
    return true;
}
constexpr std::int32_t HALF_CYCLE_YEARS = CYCLE_YEARS / 2;
static_assert(years_agree_with_the_digits(FIRST_YEAR, HALF_CYCLE_YEARS),
              "YEARS disagrees with the days before a year counted from the digits in the first "
              "half of the cycle");
static_assert(years_agree_with_the_digits(HALF_CYCLE_YEARS + 1, CYCLE_YEARS),
              "YEARS disagrees with the days before a year counted from the digits in the second "
              "half of the cycle");
static_assert(year_bounds(CYCLE_YEARS).after == CYCLE_DAYS,
              "the days counted through the last year disagree with CYCLE_DAYS");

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
        while (year < CYCLE_YEARS && days_before_year(year + 1) <= first_day) ++year;
        const std::int32_t next_leap = year < CYCLE_YEARS ? leap_of_year(year + 1) : SHORT_YEAR;
        t.entry[b] = static_cast<std::uint32_t>(year) |
                     static_cast<std::uint32_t>(first_day - days_before_year(year)) << PLACE_SHIFT |
                     static_cast<std::uint32_t>(leap_of_year(year)) << LEAP_SHIFT |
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
    return year < CYCLE_YEARS ? days_before_year(year + 1) : CYCLE_DAYS;
}
constexpr bool buckets_agree_with_the_years() {
    for (std::int32_t b = 0; b < BUCKETS; ++b) {
        const std::uint32_t e = DAY_BUCKETS.entry[b];
        const auto year = static_cast<std::int32_t>(field(e, 0, YEAR_BITS));
        const auto place = static_cast<std::int32_t>(field(e, PLACE_SHIFT, PLACE_BITS));
        const auto leap = static_cast<std::int32_t>(field(e, LEAP_SHIFT, LEAP_BITS));
        const auto next = static_cast<std::int32_t>(field(e, NEXT_LEAP_SHIFT, LEAP_BITS));
        const std::int32_t first_day = b * BUCKET_DAYS;  // 0-based, as the last day below
        if (year < FIRST_YEAR || year > CYCLE_YEARS || leap != leap_of_year(year) ||
            days_before_year(year) + place != first_day || first_day >= days_through_year(year)) {
            return false;
        }
        if (year < CYCLE_YEARS && next != leap_of_year(year + 1)) return false;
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
    const auto days = static_cast<std::uint64_t>(std::int64_t{rec->jdn} - epoch_jdn() +
                                                 CYCLES_BELOW * std::int64_t{CYCLE_DAYS});
    // [136503, 4295103796]
    rec->cycle = static_cast<std::int32_t>(days / CYCLE_DAYS) - CYCLES_BELOW;  // [-3480, 3482]
    rec->day_of_cycle = static_cast<std::int32_t>(days % CYCLE_DAYS) + 1;      // [1, 616894]
    return day_of_cycle_to_zdate(rec);
}

}  // namespace zun::engine
