// Day-number conversion in constant time. The days before a year are counted
// from the rules (multiples of 9 and 3 by division, the digit-sum years from
// the decimal digits of the year), so no conversion visits the years or
// months of a cycle and no table of year kinds or lengths is held. What the
// counts rest on is checked at compile time against the year-by-year walk.
#include "day_number.hpp"

#include <cstddef>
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

// The counts below rest on these facts of the rules. The digit-sum years are
// counted among all numbers, so no multiple of 3 may have one of the rules'
// sums (a number and its digit sum leave the same remainder by 3), and the
// sums must differ and be sums that four digits can have. The leap length
// falls on the first month, and after it the months alternate 30 and 29 days
// in both kinds of year.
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
constexpr bool months_alternate_after_the_first() {
    for (std::int32_t m = FIRST_MONTH + 1; m <= LONG_YEAR_MONTHS; ++m) {
        if (MONTH_DAYS[m] != ((m - FIRST_MONTH) % 2 == 1 ? MONTH_DAYS[2] : MONTH_DAYS[1])) {
            return false;
        }
    }
    return MONTH_DAYS[1] + MONTH_DAYS[2] == MONTH_PAIR_DAYS;
}
static_assert(months_alternate_after_the_first(),
              "after the first month, MONTH_DAYS must alternate 30 and 29 days");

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

// Calls each(r) for r = 0, 1, ... of DIGIT_SUM_RULES, unrolled here: as a
// loop the compiler would keep the rules' counts in memory, on the hot path
// of every conversion. r is a compile-time constant.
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

// Days of the months of a year before month `month` (1 to 13), given the
// year's leap length: [0, 354 + 31 - 29]. Month 1 has the leap length in a
// long year and 29 days in a short one; from month 2 on, both kinds alternate
// 30 and 29 days.
constexpr std::int32_t days_before_month(std::int32_t month, std::int32_t leap) {
    if (month == FIRST_MONTH) return 0;
    const std::int32_t first = days_of_month(FIRST_MONTH, leap);  // [28, 31]
    const std::int32_t after_first = month - FIRST_MONTH - 1;     // months after month 1: [0, 11]
    return first + after_first / 2 * MONTH_PAIR_DAYS + after_first % 2 * MONTH_DAYS[2];
}

// The month and day of day `rest` (1 to the year's length, [1, 385]) of a
// year with leap length `leap`, in closed form: month 1, or pairs of 30 and
// 29 days after it.
struct MonthDay {
    std::int32_t month;  // [1, 13]
    std::int32_t day;    // [1, 31]
};
constexpr MonthDay month_of_day(std::int32_t rest, std::int32_t leap) {
    const std::int32_t first = days_of_month(FIRST_MONTH, leap);  // [28, 31]
    if (rest <= first) return {FIRST_MONTH, rest};
    const std::int32_t after_first = rest - first - 1;                       // [0, 353]
    const std::int32_t in_pair = after_first % MONTH_PAIR_DAYS;              // [0, 58]
    const std::int32_t second = in_pair >= MONTH_DAYS[2] ? 1 : 0;            // in the 29-day month
    return {FIRST_MONTH + 1 + 2 * (after_first / MONTH_PAIR_DAYS) + second,  // [2, 13]
            in_pair - second * MONTH_DAYS[2] + 1};                           // [1, 30]
}

// Both closed forms against the months of a year as the rules give them, for
// every leap length that the rules give.
constexpr bool months_of_a_year_agree(std::int32_t leap) {
    std::int32_t before = 0;
    for (std::int32_t month = FIRST_MONTH; month <= months_of_year(leap); ++month) {
        if (days_before_month(month, leap) != before) return false;
        const std::int32_t length = days_of_month(month, leap);
        for (std::int32_t day = 1; day <= length; ++day) {
            const MonthDay found = month_of_day(before + day, leap);
            if (found.month != month || found.day != day) return false;
        }
        before += length;
    }
    return true;
}
constexpr bool months_agree_for_every_leap_length() {
    for (const DigitSumRule &rule : DIGIT_SUM_RULES) {
        if (!months_of_a_year_agree(rule.leap_days)) return false;
    }
    return months_of_a_year_agree(SHORT_YEAR) && months_of_a_year_agree(DIV9_DAYS) &&
           months_of_a_year_agree(DIV3_DAYS);
}
static_assert(months_agree_for_every_leap_length(),
              "days_before_month or month_of_day disagrees with the month lengths of the rules");

// The estimate of a year reads the day count this many days ahead. Over the
// cycle, the days before year y lie between 426 days below and 253 days above
// (y - 1) mean years; reading 87 days ahead, the middle of that band, leaves
// the estimate at most one year off either way (checked below for every year).
constexpr std::int32_t YEAR_ESTIMATE_LEAD = 87;
static_assert((CYCLE_DAYS - 1 + YEAR_ESTIMATE_LEAD) <= INT32_MAX / CYCLE_YEARS,
              "the estimate's product fits in 32 bits");

// The year of day `count` (1 to 616894) of the cycle from the mean year
// length, at most one year off.
constexpr std::int32_t estimate_year(std::int32_t count) {
    const std::int32_t year =
        (count - 1 + YEAR_ESTIMATE_LEAD) * CYCLE_YEARS / CYCLE_DAYS + FIRST_YEAR;  // [1, 1690]
    // The last 87 days read past the end of the cycle; they lie in its last year.
    return year > CYCLE_YEARS ? CYCLE_YEARS : year;  // [1, 1689]
}

// Calls check(year, before, after) for the years first..last of the cycle,
// with the days of the cycle before it and through it as the year-by-year
// walk of the rules gives them (the month lengths of each year added up);
// true when every call is.
template <typename Check>
constexpr bool walk_checks(Check check, std::int32_t first, std::int32_t last) {
    std::int32_t before = 0;
    for (std::int32_t year = FIRST_YEAR; year <= last; ++year) {
        const std::int32_t after = before + days_of_year(leap_month_days(year));
        if (year >= first && !check(year, before, after)) return false;
        before = after;
    }
    return true;
}
// The count from the digits gives the walk's days before and through each year.
constexpr bool bounds_from_the_digits(std::int32_t year, std::int32_t before, std::int32_t after) {
    const YearBounds bounds = year_bounds(year);
    return bounds.before == before && bounds.after == after;
}
// The estimate grows with the count, so the first and last day of a year bound it.
constexpr bool estimate_within_one_year(std::int32_t year, std::int32_t before,
                                        std::int32_t after) {
    return estimate_year(before + 1) >= year - 1 && estimate_year(after) <= year + 1;
}
// Walked at compile time, over years and not days, and the count from the
// digits in two halves, each a constant expression of its own: each takes
// under 400000 of clang's 2^20 constexpr steps and under 3 million of g++'s
// 2^25 operations; no loop nears g++'s 2^18 iterations.
constexpr std::int32_t HALF_CYCLE_YEARS = CYCLE_YEARS / 2;
static_assert(walk_checks(bounds_from_the_digits, FIRST_YEAR, HALF_CYCLE_YEARS),
              "year_bounds, counted from the digits, disagrees with the year-by-year walk of the "
              "rules in the first half of the cycle");
static_assert(walk_checks(bounds_from_the_digits, HALF_CYCLE_YEARS + 1, CYCLE_YEARS),
              "year_bounds, counted from the digits, disagrees with the year-by-year walk of the "
              "rules in the second half of the cycle");
static_assert(year_bounds(CYCLE_YEARS).after == CYCLE_DAYS,
              "the days counted through the last year disagree with CYCLE_DAYS");
static_assert(walk_checks(estimate_within_one_year, FIRST_YEAR, CYCLE_YEARS),
              "YEAR_ESTIMATE_LEAD leaves the year estimate more than one year off");

// The ends of the JDN line that zdate_to_jdn yields: day 1 of cycle
// -MAX_CYCLE and the last day of cycle MAX_CYCLE, in 64 bits to be checked.
constexpr std::int64_t FIRST_JDN = std::int64_t{EPOCH_JDN} - std::int64_t{MAX_CYCLE} * CYCLE_DAYS;
constexpr std::int64_t LAST_JDN =
    std::int64_t{EPOCH_JDN} + std::int64_t{MAX_CYCLE} * CYCLE_DAYS + CYCLE_DAYS - 1;
static_assert(std::int64_t{MAX_CYCLE} * CYCLE_DAYS <= INT32_MAX,
              "cycle * CYCLE_DAYS fits in 32 bits for cycles -MAX_CYCLE to MAX_CYCLE");
static_assert(FIRST_JDN >= INT32_MIN && LAST_JDN <= INT32_MAX,
              "every JDN of cycles -MAX_CYCLE to MAX_CYCLE fits in 32 bits");

// The bounds that zun.h states for hosts.
static_assert(ZUN_EPOCH_JDN == EPOCH_JDN, "ZUN_EPOCH_JDN disagrees with EPOCH_JDN");
static_assert(ZUN_MAX_CYCLE == MAX_CYCLE, "ZUN_MAX_CYCLE disagrees with MAX_CYCLE");
static_assert(ZUN_MIN_JDN == FIRST_JDN,
              "ZUN_MIN_JDN disagrees with day 1 of cycle -MAX_CYCLE (EPOCH_JDN, CYCLE_DAYS)");
static_assert(ZUN_MAX_JDN == LAST_JDN,
              "ZUN_MAX_JDN disagrees with the last day of cycle MAX_CYCLE (EPOCH_JDN, CYCLE_DAYS)");

}  // namespace

std::int32_t epoch_jdn() { return EPOCH_JDN; }

std::int32_t zdate_to_day_of_cycle(zdate *rec) {
    if (validate_zdate(rec) == 0) return 0;  // the record carries the fault
    const YearBounds bounds = year_bounds(rec->year);
    const std::int32_t leap = bounds.after - bounds.before - SHORT_YEAR_DAYS;  // 0 or [28, 31]
    rec->day_of_cycle =
        bounds.before + days_before_month(rec->month, leap) + rec->day;  // [1, 616894]
    return rec->day_of_cycle;
}

std::int32_t day_of_cycle_to_zdate(zdate *rec) {
    const std::int32_t count = rec->day_of_cycle;
    if (count < 1 || count > CYCLE_DAYS) return set_error(rec, ERR_DAY_OF_CYCLE_RANGE);

    // Estimate the year from the mean year length, then correct it by the
    // exact count of days before it and after it: one count, at most one step.
    std::int32_t year = estimate_year(count);  // [1, 1689]
    YearBounds bounds = year_bounds(year);
    std::int32_t leap = 0;
    if (count <= bounds.before) {
        // A year too late (never year 1: no count lies at or before its 0 days).
        --year;
        leap = leap_month_days(year);
        bounds = {bounds.before - SHORT_YEAR_DAYS - leap, bounds.before};
    } else if (count > bounds.after) {
        // A year too early (never year 1689: no count lies past its end).
        ++year;
        leap = leap_month_days(year);
        bounds = {bounds.after, bounds.after + SHORT_YEAR_DAYS + leap};
    } else {
        leap = bounds.after - bounds.before - SHORT_YEAR_DAYS;
    }
    // year in [1, 1689], bounds.before < count <= bounds.after; leap 0 or [28, 31].

    const MonthDay date = month_of_day(count - bounds.before, leap);  // rest in [1, 385]
    rec->year = year;
    rec->month = date.month;
    rec->day = date.day;
    rec->valid = 1;
    return engine::zmonth_length(rec);  // stores error 0
}

std::int32_t zdate_to_jdn(zdate *rec) {
    if (rec->cycle < -MAX_CYCLE || rec->cycle > MAX_CYCLE) return set_error(rec, ERR_CYCLE_RANGE);
    // |cycle * CYCLE_DAYS| <= 2035750200 and base in [-2036579229, 2034921171]: 32 bits suffice.
    const std::int32_t base = epoch_jdn() + rec->cycle * CYCLE_DAYS;
    const std::int32_t count = zdate_to_day_of_cycle(rec);
    if (rec->valid == 0) {
        rec->jdn = 0;
        return 0;
    }
    rec->jdn = base + count - 1;  // [-2036579229, 2035538064]
    return rec->jdn;
}

std::int32_t jdn_to_zdate(zdate *rec) {
    // Days from the epoch, in 64 bits: a 32-bit JDN minus EPOCH_JDN can exceed 2^31 - 1.
    const std::int64_t days = std::int64_t{rec->jdn} - epoch_jdn();  // [-2146654619, 2148312676]
    // Floor division: the day before the epoch is the last day of cycle -1.
    std::int64_t cycle = days / CYCLE_DAYS;
    std::int64_t rest = days % CYCLE_DAYS;
    if (rest < 0) {
        rest += CYCLE_DAYS;
        --cycle;
    }
    rec->cycle = static_cast<std::int32_t>(cycle);            // [-3480, 3482]
    rec->day_of_cycle = static_cast<std::int32_t>(rest) + 1;  // [1, 616894]
    return day_of_cycle_to_zdate(rec);
}

}  // namespace zun::engine
