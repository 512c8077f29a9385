// Day-number conversion in constant time. The days before a year are counted
// from the rules (multiples of 9 and 3 by division, the digit-sum years from
// the decimal digits of the year), so no conversion visits the years or
// months of a cycle and no table of year kinds or lengths is held.
#include "day_number.hpp"

#include "rules.hpp"
#include "status.hpp"

namespace zun::engine {
namespace {

// Years of a cycle have at most four decimal digits.
constexpr std::int32_t DECIMAL_BASE = 10;
constexpr std::int32_t MAX_DIGITS = 4;
constexpr std::int32_t MAX_DIGIT_SUM = (DECIMAL_BASE - 1) * MAX_DIGITS;  // 36
static_assert(CYCLE_YEARS < 10000, "years of a cycle fit in four digits");

// The counts below rest on these facts of the rules. The digit-sum years are
// counted among all numbers, so no multiple of 3 may have one of the three
// sums (a number and its digit sum leave the same remainder by 3), and the
// sums must differ. The leap length falls on the first month, and after it
// the months alternate 30 and 29 days in both kinds of year.
static_assert(DIGIT_SUM_A % DIVISOR_3 != 0 && DIGIT_SUM_B % DIVISOR_3 != 0 &&
                  DIGIT_SUM_C % DIVISOR_3 != 0,
              "no multiple of 3 has a leap digit sum");
static_assert(DIGIT_SUM_A != DIGIT_SUM_B && DIGIT_SUM_B != DIGIT_SUM_C &&
                  DIGIT_SUM_A != DIGIT_SUM_C,
              "the three leap digit sums differ");
static_assert(DIVISOR_9 % DIVISOR_3 == 0, "every multiple of 9 is a multiple of 3");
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
              "after the first month, months alternate 30 and 29 days");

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

// How many numbers of 1..n (n in [0, 9999]) have each of the three digit sums
// that make a year long. Walks the digits of n from the most significant: at
// a digit d with k digits after it, every smaller digit t followed by any k
// digits gives numbers below n, of which those whose k digits sum to
// s - prefix - t count; over t in [0, d - 1] that is a sum in
// [s - prefix - d + 1, s - prefix]. No branch depends on n.
struct DigitSumCounts {
    std::int32_t a, b, c;
    std::int32_t of_n;  // the digit sum of n itself: [0, 36]
};
DigitSumCounts count_digit_sums(std::int32_t n) {
    DigitSumCounts counts{0, 0, 0, 0};
    const auto digits = static_cast<std::uint32_t>(n);  // n is not negative
    std::int32_t prefix = 0;  // digit sum of the digits of n passed so far: [0, 36]
    for (std::int32_t i = 0; i < MAX_DIGITS; ++i) {
        const auto d = static_cast<std::int32_t>(digits / PLACE[i] % UNSIGNED_BASE);  // [0, 9]
        // The counts for the k = 3 - i digits after this one, shifted so that
        // at[r] counts the sums up to r - prefix and below_d[r] those up to
        // r - prefix - d. Read at r in [2, 23] they stay inside the row:
        // offsets 45 - prefix + r and 45 - prefix - d + r, in [11, 68].
        const std::int32_t *at = STRINGS.up_to[MAX_DIGITS - 1 - i] + (SUM_PAD - prefix);
        const std::int32_t *below_d = at - d;
        counts.a += at[DIGIT_SUM_A] - below_d[DIGIT_SUM_A];
        counts.b += at[DIGIT_SUM_B] - below_d[DIGIT_SUM_B];
        counts.c += at[DIGIT_SUM_C] - below_d[DIGIT_SUM_C];
        prefix += d;
    }
    // n itself.
    counts.a += prefix == DIGIT_SUM_A ? 1 : 0;
    counts.b += prefix == DIGIT_SUM_B ? 1 : 0;
    counts.c += prefix == DIGIT_SUM_C ? 1 : 0;
    counts.of_n = prefix;
    return counts;
}

// Days of the years 1..passed (passed in [0, 1689]), given how many of them
// have each of the three digit sums: 354 for every year, and the leap lengths
// of the multiples of 9, of the other multiples of 3 and of the digit-sum years.
std::int32_t days_of_years(std::int32_t passed, const DigitSumCounts &sums) {
    const std::int32_t div9 = passed / DIVISOR_9;         // [0, 187]
    const std::int32_t div3 = passed / DIVISOR_3 - div9;  // [0, 376]
    // sums: [0, 9], [0, 30], [0, 20]. At most
    // 354 * 1689 + 30 * 187 + 31 * 376 + 28 * 9 + 29 * 30 + 30 * 20 = 616894.
    return SHORT_YEAR_DAYS * passed + DIV9_DAYS * div9 + DIV3_DAYS * div3 +
           DIGIT_SUM_A_DAYS * sums.a + DIGIT_SUM_B_DAYS * sums.b + DIGIT_SUM_C_DAYS * sums.c;
}

// The days of the cycle before year `year` (1 to 1689) and before the year
// after it, from one count over the digits: the years 1..year less the year
// itself are the years before it.
struct YearBounds {
    std::int32_t before;  // [0, 616509]
    std::int32_t after;   // [354, 616894]
};
YearBounds year_bounds(std::int32_t year) {
    const DigitSumCounts through = count_digit_sums(year);
    DigitSumCounts before = through;
    before.a -= through.of_n == DIGIT_SUM_A ? 1 : 0;
    before.b -= through.of_n == DIGIT_SUM_B ? 1 : 0;
    before.c -= through.of_n == DIGIT_SUM_C ? 1 : 0;
    const std::int32_t passed = year - FIRST_YEAR;  // [0, 1688]
    return {days_of_years(passed, before), days_of_years(passed + 1, through)};
}

// Days of the months of a year before month `month` (1 to 13), given the
// year's leap length: [0, 354 + 31 - 29]. Month 1 has the leap length in a
// long year and 29 days in a short one; from month 2 on, both kinds alternate
// 30 and 29 days.
std::int32_t days_before_month(std::int32_t month, std::int32_t leap) {
    if (month == FIRST_MONTH) return 0;
    const std::int32_t first = leap == SHORT_YEAR ? MONTH_DAYS[FIRST_MONTH] : leap;  // [28, 31]
    const std::int32_t after_first = month - FIRST_MONTH - 1;  // months after month 1: [0, 11]
    return first + after_first / 2 * MONTH_PAIR_DAYS + after_first % 2 * MONTH_DAYS[2];
}

// The estimate of a year reads the day count this many days ahead. Over the
// cycle, the days before year y lie between 426 days below and 253 days above
// (y - 1) mean years; reading 87 days ahead, the middle of that band, leaves
// the estimate at most one year off either way (the oracle test meets every
// day count of the cycle).
constexpr std::int32_t YEAR_ESTIMATE_LEAD = 87;
static_assert((CYCLE_DAYS - 1 + YEAR_ESTIMATE_LEAD) <= INT32_MAX / CYCLE_YEARS,
              "the estimate's product fits in 32 bits");

}  // namespace

std::int32_t epoch_jdn() { return EPOCH_JDN; }

std::int32_t days_before_year(std::int32_t year) {
    const std::int32_t passed = year - FIRST_YEAR;  // [0, 1689]
    return days_of_years(passed, count_digit_sums(passed));
}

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
    std::int32_t year =
        (count - 1 + YEAR_ESTIMATE_LEAD) * CYCLE_YEARS / CYCLE_DAYS + FIRST_YEAR;  // [1, 1690]
    // The last 87 days read past the end of the cycle; they lie in its last year.
    if (year > CYCLE_YEARS) year = CYCLE_YEARS;  // [1, 1689]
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

    // The month in closed form: month 1, or pairs of 30 and 29 days after it.
    const std::int32_t rest = count - bounds.before;                                 // [1, 385]
    const std::int32_t first = leap == SHORT_YEAR ? MONTH_DAYS[FIRST_MONTH] : leap;  // [28, 31]
    std::int32_t month = FIRST_MONTH;
    std::int32_t day = rest;
    if (rest > first) {
        const std::int32_t after_first = rest - first - 1;             // [0, 353]
        const std::int32_t in_pair = after_first % MONTH_PAIR_DAYS;    // [0, 58]
        const std::int32_t second = in_pair >= MONTH_DAYS[2] ? 1 : 0;  // in the 29-day month
        month = FIRST_MONTH + 1 + 2 * (after_first / MONTH_PAIR_DAYS) + second;  // [2, 13]
        day = in_pair - second * MONTH_DAYS[2] + 1;                              // [1, 30]
    }

    rec->year = year;
    rec->month = month;
    rec->day = day;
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
