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

// STRINGS_UP_TO[k][r]: how many strings of k decimal digits (leading zeros
// allowed) have a digit sum of at most r. This counts digit strings, not
// years, and holds nothing of the calendar's rules.
struct DigitStringCounts {
    std::int32_t up_to[MAX_DIGITS][MAX_DIGIT_SUM + 1];
};
constexpr DigitStringCounts STRINGS = [] {
    DigitStringCounts c{};
    std::int32_t exact[MAX_DIGITS][MAX_DIGIT_SUM + 1]{};
    exact[0][0] = 1;  // the empty string
    for (std::int32_t k = 1; k < MAX_DIGITS; ++k) {
        for (std::int32_t r = 0; r <= MAX_DIGIT_SUM; ++r) {
            for (std::int32_t d = 0; d < DECIMAL_BASE && d <= r; ++d) exact[k][r] += exact[k - 1][r - d];
        }
    }
    for (std::int32_t k = 0; k < MAX_DIGITS; ++k) {
        std::int32_t sum = 0;
        for (std::int32_t r = 0; r <= MAX_DIGIT_SUM; ++r) c.up_to[k][r] = sum += exact[k][r];
    }
    return c;
}();

// Strings of k digits whose digit sum lies in [lo, hi]; 0 when the range is empty.
constexpr std::int32_t strings_with_sum_in(std::int32_t k, std::int32_t lo, std::int32_t hi) {
    if (lo < 0) lo = 0;
    if (hi > MAX_DIGIT_SUM) hi = MAX_DIGIT_SUM;
    if (hi < lo) return 0;
    return STRINGS.up_to[k][hi] - (lo > 0 ? STRINGS.up_to[k][lo - 1] : 0);
}

// How many numbers of 1..n (n in [0, 9999]) have each of the three digit sums
// that make a year long. Walks the digits of n from the most significant: at
// a digit d, every smaller digit t followed by any k digits gives numbers
// below n, of which those whose remaining k digits sum to s - prefix - t count.
struct DigitSumCounts {
    std::int32_t a, b, c;
};
DigitSumCounts count_digit_sums(std::int32_t n) {
    DigitSumCounts counts{0, 0, 0};
    std::int32_t prefix = 0;  // digit sum of the digits of n passed so far: [0, 36]
    std::int32_t power = 1000;  // the place value of the digit in hand
    for (std::int32_t k = MAX_DIGITS - 1; k >= 0; --k, power /= DECIMAL_BASE) {
        const std::int32_t d = n / power % DECIMAL_BASE;  // [0, 9]
        // Numbers with this digit below d: the k digits after it sum to s - prefix - t
        // for t in [0, d - 1], that is, to a value in [s - prefix - d + 1, s - prefix].
        const auto below = [&](std::int32_t s) {
            return strings_with_sum_in(k, s - prefix - d + 1, s - prefix);
        };
        counts.a += below(DIGIT_SUM_A);
        counts.b += below(DIGIT_SUM_B);
        counts.c += below(DIGIT_SUM_C);
        prefix += d;
    }
    // n itself.
    counts.a += prefix == DIGIT_SUM_A ? 1 : 0;
    counts.b += prefix == DIGIT_SUM_B ? 1 : 0;
    counts.c += prefix == DIGIT_SUM_C ? 1 : 0;
    return counts;
}

// Days of the months of a year before month `month`, given the year's leap
// length: [0, 354 + 31 - 29].
std::int32_t days_before_month(std::int32_t month, std::int32_t leap) {
    const std::int32_t before = month - FIRST_MONTH;  // months passed: [0, 12]
    if (leap == SHORT_YEAR) {
        // 29, 30, 29, 30, ...: whole pairs, then a lone month of 29.
        return before / 2 * MONTH_PAIR_DAYS + before % 2 * MONTH_DAYS[1];
    }
    if (before == 0) return 0;
    // The leap month, then 30, 29, 30, ... from month 2 on.
    const std::int32_t after_leap = before - 1;  // [0, 11]
    return leap + after_leap / 2 * MONTH_PAIR_DAYS + after_leap % 2 * MONTH_DAYS[2];
}

}  // namespace

std::int32_t epoch_jdn() { return EPOCH_JDN; }

std::int32_t days_before_year(std::int32_t year) {
    const std::int32_t passed = year - FIRST_YEAR;      // [0, 1689]
    const std::int32_t div9 = passed / DIVISOR_9;       // [0, 187]
    const std::int32_t div3 = passed / DIVISOR_3 - div9;  // [0, 376]
    const DigitSumCounts sums = count_digit_sums(passed);  // [0, 9], [0, 30], [0, 20]
    // At most 354 * 1689 + 30 * 187 + 31 * 376 + 28 * 9 + 29 * 30 + 30 * 20 = 616894.
    return SHORT_YEAR_DAYS * passed + DIV9_DAYS * div9 + DIV3_DAYS * div3 +
           DIGIT_SUM_A_DAYS * sums.a + DIGIT_SUM_B_DAYS * sums.b + DIGIT_SUM_C_DAYS * sums.c;
}

std::int32_t zdate_to_day_of_cycle(zdate *rec) {
    if (validate_zdate(rec) == 0) return 0;  // the record carries the fault
    const std::int32_t leap = leap_month_days(rec->year);
    rec->day_of_cycle =
        days_before_year(rec->year) + days_before_month(rec->month, leap) + rec->day;  // [1, 616894]
    return rec->day_of_cycle;
}

std::int32_t day_of_cycle_to_zdate(zdate *rec) {
    const std::int32_t count = rec->day_of_cycle;
    if (count < 1 || count > CYCLE_DAYS) return set_error(rec, ERR_DAY_OF_CYCLE_RANGE);

    // Estimate the year from the mean year length, then correct it by the
    // exact count of days before it. 616893 * 1689 fits in 32 bits.
    std::int32_t year = (count - 1) * CYCLE_YEARS / CYCLE_DAYS + FIRST_YEAR;  // [1, 1689]
    while (year < CYCLE_YEARS && days_before_year(year + 1) < count) ++year;
    while (days_before_year(year) >= count) --year;

    const std::int32_t leap = leap_month_days(year);
    std::int32_t rest = count - days_before_year(year);  // day of the year: [1, 385]
    std::int32_t month = FIRST_MONTH;
    std::int32_t first_of_pair = MONTH_DAYS[1];  // the shorter month leads a short year's pairs
    if (leap != SHORT_YEAR) {
        if (rest > leap) {
            rest -= leap;
            month = FIRST_MONTH + 1;
            first_of_pair = MONTH_DAYS[2];  // after the leap month, 30 leads each pair
        }
    }
    if (leap == SHORT_YEAR || month != FIRST_MONTH) {
        const std::int32_t pairs = (rest - 1) / MONTH_PAIR_DAYS;  // [0, 5]
        rest -= pairs * MONTH_PAIR_DAYS;                          // [1, 59]
        month += 2 * pairs;
        if (rest > first_of_pair) {
            rest -= first_of_pair;
            ++month;
        }
    }

    rec->year = year;
    rec->month = month;
    rec->day = rest;
    rec->valid = 1;
    return zmonth_length(rec);  // stores error 0
}

}  // namespace zun::engine

using namespace zun::engine;

extern "C" ZUN_API std::int32_t zdate_to_jdn(zdate *rec) {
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

extern "C" ZUN_API std::int32_t jdn_to_zdate(zdate *rec) {
    // Days from the epoch, in 64 bits: a 32-bit JDN minus EPOCH_JDN can exceed 2^31 - 1.
    const std::int64_t days = std::int64_t{rec->jdn} - epoch_jdn();  // [-2146654619, 2148312676]
    // Floor division: the day before the epoch is the last day of cycle -1.
    std::int64_t cycle = days / CYCLE_DAYS;
    std::int64_t rest = days % CYCLE_DAYS;
    if (rest < 0) {
        rest += CYCLE_DAYS;
        --cycle;
    }
    rec->cycle = static_cast<std::int32_t>(cycle);  // [-3480, 3482]
    rec->day_of_cycle = static_cast<std::int32_t>(rest) + 1;  // [1, 616894]
    return day_of_cycle_to_zdate(rec);
}
