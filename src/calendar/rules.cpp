// Year kinds, month lengths and the validation of a date.
#include "rules.hpp"

#include <charconv>
#include <limits>

#include "status.hpp"

namespace zun::engine {

std::int32_t digit_sum(std::int32_t year) {
    // The year as decimal text, the same text "%ld" gives for years 1 to 1689:
    // no sign, no leading zero. std::to_chars follows no locale and allocates
    // nothing. A sign and ten digits hold any 32-bit value.
    constexpr int TEXT_SIZE = std::numeric_limits<std::int32_t>::digits10 + 2;  // 11
    char text[TEXT_SIZE];
    const char *const end = std::to_chars(text, text + sizeof text, year).ptr;
    std::int32_t sum = 0;
    for (const char *c = text; c != end; ++c) sum += *c - '0';
    return sum;
}

std::int32_t leap_month_days(std::int32_t year) {
    if (year < FIRST_YEAR || year > CYCLE_YEARS) return NO_YEAR;
    if (year % DIVISOR_3 == 0 && year % DIVISOR_9 == 0) return DIV9_DAYS;
    if (year % DIVISOR_3 == 0) return DIV3_DAYS;
    // No multiple of 3 has one of the digit sums below (a number and its digit
    // sum leave the same remainder by 3), so each year meets exactly one rule.
    const std::int32_t sum = digit_sum(year);
    if (sum == DIGIT_SUM_A) return DIGIT_SUM_A_DAYS;
    if (sum == DIGIT_SUM_B) return DIGIT_SUM_B_DAYS;
    if (sum == DIGIT_SUM_C) return DIGIT_SUM_C_DAYS;
    return SHORT_YEAR;
}

std::int32_t validate_zdate(zdate *rec) {
    rec->valid = 1;
    const std::int32_t length = engine::zmonth_length(rec);
    if (rec->valid == 0) return 0;  // zmonth_length recorded the fault
    if (rec->day < 1 || rec->day > length) return set_error(rec, ERR_DAY_RANGE);
    return 1;
}

std::int32_t is_long_zun_year(std::int32_t year) { return leap_month_days(year) > 0 ? 1 : 0; }

std::int32_t zmonth_length(zdate *rec) {
    rec->error = ERR_NONE;
    if (rec->year < FIRST_YEAR || rec->year > CYCLE_YEARS) return set_error(rec, ERR_YEAR_RANGE);
    if (rec->month < FIRST_MONTH || rec->month > LONG_YEAR_MONTHS) {
        return set_error(rec, ERR_MONTH_RANGE);
    }
    const std::int32_t leap = leap_month_days(rec->year);
    if (leap == SHORT_YEAR && rec->month == LONG_YEAR_MONTHS) {
        return set_error(rec, ERR_NO_MONTH_13);
    }
    if (leap != SHORT_YEAR && rec->month == LEAP_MONTH) return leap;
    return MONTH_DAYS[rec->month];
}

}  // namespace zun::engine
