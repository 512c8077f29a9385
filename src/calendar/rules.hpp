// The rules of the zun calendar: constants, the month tables and the year
// classification. Every threshold and length of a rule is named here; no
// literal of a rule appears elsewhere in the engine.
#pragma once

#include <cstdint>

#include "zun.h"

namespace zun::engine {

// Years of a cycle are numbered 1 to CYCLE_YEARS.
inline constexpr std::int32_t FIRST_YEAR = 1;
inline constexpr std::int32_t CYCLE_YEARS = 1689;

// Months of a year: 12 in a short year, a thirteenth in a long one.
inline constexpr std::int32_t FIRST_MONTH = 1;
inline constexpr std::int32_t SHORT_YEAR_MONTHS = 12;
inline constexpr std::int32_t LONG_YEAR_MONTHS = 13;

// The month that takes the leap length in a long year.
inline constexpr std::int32_t LEAP_MONTH = 1;

// Leap lengths by the year's divisibility and its digit sum.
inline constexpr std::int32_t DIV9_DAYS = 30;  // divisible by 9
inline constexpr std::int32_t DIV3_DAYS = 31;  // divisible by 3, not by 9
inline constexpr std::int32_t DIGIT_SUM_A = 2;
inline constexpr std::int32_t DIGIT_SUM_A_DAYS = 28;
inline constexpr std::int32_t DIGIT_SUM_B = 22;
inline constexpr std::int32_t DIGIT_SUM_B_DAYS = 29;
inline constexpr std::int32_t DIGIT_SUM_C = 23;
inline constexpr std::int32_t DIGIT_SUM_C_DAYS = 30;  // a constant of its own, not DIV9_DAYS

// The divisors of the first two year kinds.
inline constexpr std::int32_t DIVISOR_9 = 9;
inline constexpr std::int32_t DIVISOR_3 = 3;

// Leap length of a year outside the cycle, and of a short year.
inline constexpr std::int32_t NO_YEAR = -1;
inline constexpr std::int32_t SHORT_YEAR = 0;

// Month lengths by month number; entry 0 belongs to no month. Months
// alternate 29 and 30 days, beginning with 29; month 13 exists in long years.
inline constexpr std::int32_t MONTH_DAYS[LONG_YEAR_MONTHS + 1] = {0,  29, 30, 29, 30, 29, 30,
                                                                  29, 30, 29, 30, 29, 30, 29};

// Month names: 14 slots of 16 characters, NUL-filled; slot 0 is empty.
inline constexpr std::int32_t MONTH_NAME_SIZE = 16;
inline constexpr char MONTH_NAMES[LONG_YEAR_MONTHS + 1][MONTH_NAME_SIZE] = {
    "",     "Astarte", "Bast", "Cybele", "Diana", "Eris",    "Freya",
    "Gaia", "Hathor",  "Isis", "Juno",   "Kali",  "Lakshmi", "Maat"};

// Days of two consecutive months (one of 29, one of 30) and of a short year.
inline constexpr std::int32_t MONTH_PAIR_DAYS = MONTH_DAYS[1] + MONTH_DAYS[2];  // 59
inline constexpr std::int32_t SHORT_YEAR_DAYS = [] {
    std::int32_t sum = 0;
    for (std::int32_t m = FIRST_MONTH; m <= SHORT_YEAR_MONTHS; ++m) sum += MONTH_DAYS[m];
    return sum;
}();  // 354
static_assert(SHORT_YEAR_DAYS == SHORT_YEAR_MONTHS / 2 * MONTH_PAIR_DAYS,
              "a short year is six pairs of months");

// Cycles on the JDN line: cycle q begins on JDN EPOCH_JDN + q * CYCLE_DAYS.
inline constexpr std::int32_t EPOCH_JDN = -829029;  // day 1 of month 1 of year 1 of cycle 0
inline constexpr std::int32_t CYCLE_DAYS = 616894;  // the days of years 1 to CYCLE_YEARS
inline constexpr std::int32_t MAX_CYCLE = 3300;     // conversions to JDN accept -3300 to 3300

// The earliest JDN given a Gregorian date: 1 March of year -4800.
inline constexpr std::int32_t FIRST_CE_JDN = -32044;

// The cycle of a date text that names no cycle (it begins on JDN 2255441).
inline constexpr std::int32_t DEFAULT_CYCLE = 5;

// Leap length of a year: NO_YEAR outside 1..1689, SHORT_YEAR for a short
// year, else 28 to 31, the length of month LEAP_MONTH.
std::int32_t leap_month_days(std::int32_t year);

// Sum of the decimal digits of a year of the cycle (written as decimal text).
std::int32_t digit_sum(std::int32_t year);

// Judges year, month and day of rec in that order; leaves valid and error set.
std::int32_t validate_zdate(zdate *rec);

// 1 when the year (1 to 1689) is long, 0 when short or out of range.
std::int32_t is_long_zun_year(std::int32_t year);

// The days of rec's month of rec's year, 0 on failure; stores 0 in error on
// every call and leaves valid alone on success.
std::int32_t zmonth_length(zdate *rec);

}  // namespace zun::engine
