// The rules of the zun calendar: constants, the month tables and the year
// classification, and the figures of a cycle that follow from them. Every
// threshold and length of a rule is named here; no literal of a rule appears
// elsewhere in the engine. The figures are checked against the rules at
// compile time (rules.cpp, day_number.cpp), so a rule changed without them
// fails the build.
#pragma once

#include <cstddef>
#include <cstdint>

#include "status.hpp"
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

// The three digit-sum rules as one table, in the order they are tried.
struct DigitSumRule {
    std::int32_t sum;        // the digit sum that makes a year long
    std::int32_t leap_days;  // the leap length it gives
};
inline constexpr DigitSumRule DIGIT_SUM_RULES[] = {
    {DIGIT_SUM_A, DIGIT_SUM_A_DAYS},
    {DIGIT_SUM_B, DIGIT_SUM_B_DAYS},
    {DIGIT_SUM_C, DIGIT_SUM_C_DAYS},
};
inline constexpr std::size_t DIGIT_SUM_RULE_COUNT = sizeof DIGIT_SUM_RULES / sizeof(DigitSumRule);

// Leap length of a year outside the cycle, and of a short year.
inline constexpr std::int32_t NO_YEAR = -1;
inline constexpr std::int32_t SHORT_YEAR = 0;

// Month lengths by month number; entry 0 belongs to no month. Months
// alternate 29 and 30 days, beginning with 29; month 13 exists in long years.
inline constexpr std::int32_t MONTH_DAYS[LONG_YEAR_MONTHS + 1] = {0,  29, 30, 29, 30, 29, 30,
                                                                  29, 30, 29, 30, 29, 30, 29};

// Month names: 14 slots of 16 characters, NUL-filled; slot 0 is empty. The
// names are zun.h's ZUN_MONTH_LIST, in its order, which must be months 1 to
// LONG_YEAR_MONTHS (a name too long for its slot does not compile).
inline constexpr std::int32_t MONTH_NAME_SIZE = 16;
// A string literal in parentheses initialises no array, hence the bare name.
#define ZUN_ENGINE_MONTH_NAME_(number, name) name, /* NOLINT(bugprone-macro-parentheses) */
#define ZUN_ENGINE_MONTH_NUMBER_(number, name) (number),
inline constexpr char MONTH_NAMES[LONG_YEAR_MONTHS + 1][MONTH_NAME_SIZE] = {
    "", ZUN_MONTH_LIST(ZUN_ENGINE_MONTH_NAME_)};
static_assert(
    [] {
        constexpr std::int32_t numbers[] = {ZUN_MONTH_LIST(ZUN_ENGINE_MONTH_NUMBER_)};
        std::int32_t expected = FIRST_MONTH;
        for (const std::int32_t number : numbers) {
            if (number != expected++) return false;
        }
        return expected == LONG_YEAR_MONTHS + 1;
    }(),
    "ZUN_MONTH_LIST must name months 1 to LONG_YEAR_MONTHS, in order, once each");
#undef ZUN_ENGINE_MONTH_NUMBER_
#undef ZUN_ENGINE_MONTH_NAME_

// Days of two consecutive months (one of 29, one of 30) and of a short year.
inline constexpr std::int32_t MONTH_PAIR_DAYS = MONTH_DAYS[1] + MONTH_DAYS[2];  // 59
inline constexpr std::int32_t SHORT_YEAR_DAYS = [] {
    std::int32_t sum = 0;
    for (std::int32_t m = FIRST_MONTH; m <= SHORT_YEAR_MONTHS; ++m) sum += MONTH_DAYS[m];
    return sum;
}();  // 354
static_assert(SHORT_YEAR_DAYS == SHORT_YEAR_MONTHS / 2 * MONTH_PAIR_DAYS,
              "a short year is six pairs of months");

// What the rules give over a cycle. These are stated figures, not computed
// ones: the build counts the cycle from the rules and fails where a figure
// disagrees, so a change of a rule comes with its consequences written here.
inline constexpr std::int32_t CYCLE_DAYS = 616894;  // the days of years 1 to CYCLE_YEARS
inline constexpr std::int32_t CYCLE_MONTHS = 20890;
inline constexpr std::int32_t CYCLE_LONG_YEARS = 622;
inline constexpr std::int32_t CYCLE_SHORT_YEARS = 1067;
struct YearLengthCount {
    std::int32_t days;   // a length of year
    std::int32_t years;  // how many years of the cycle have it
};
inline constexpr YearLengthCount CYCLE_YEAR_LENGTHS[] = {
    {SHORT_YEAR_DAYS, CYCLE_SHORT_YEARS}, {382, 9}, {383, 30}, {384, 207}, {385, 376},
};

// Digit sums are sums of decimal digits.
inline constexpr std::int32_t DECIMAL_BASE = 10;

// Sum of the decimal digits of a year of the cycle, by division: for years 1
// to 1689 the same as summing the characters of the text "%ld" gives (no
// sign, no leading zero). 0 for a year below 1, which no rule classifies.
constexpr std::int32_t digit_sum(std::int32_t year) {
    std::int32_t sum = 0;  // [0, 36] for years of the cycle
    for (std::int32_t rest = year; rest > 0; rest /= DECIMAL_BASE) sum += rest % DECIMAL_BASE;
    return sum;
}

// Leap length of a year: NO_YEAR outside 1..1689, SHORT_YEAR for a short
// year, else 28 to 31, the length of month LEAP_MONTH.
constexpr std::int32_t leap_month_days(std::int32_t year) {
    if (year < FIRST_YEAR || year > CYCLE_YEARS) return NO_YEAR;
    if (year % DIVISOR_3 == 0 && year % DIVISOR_9 == 0) return DIV9_DAYS;
    if (year % DIVISOR_3 == 0) return DIV3_DAYS;
    // No multiple of 3 has one of the digit sums of the table (a number and
    // its digit sum leave the same remainder by 3), and the sums differ, so
    // each year meets exactly one rule.
    const std::int32_t sum = digit_sum(year);
    for (const DigitSumRule &rule : DIGIT_SUM_RULES) {
        if (sum == rule.sum) return rule.leap_days;
    }
    return SHORT_YEAR;
}

// Days of month `month` (1 to 12, or 13 in a long year) of a year whose leap
// length is `leap` (SHORT_YEAR or 28 to 31).
constexpr std::int32_t rule_month_days(std::int32_t month, std::int32_t leap) {
    return leap != SHORT_YEAR && month == LEAP_MONTH ? leap : MONTH_DAYS[month];
}

// Months and days of a year whose leap length is `leap`: 12 months and 354
// days for a short year, 13 months and 354 days plus the leap length for a
// long one, its month lengths added up.
constexpr std::int32_t rule_year_months(std::int32_t leap) {
    return leap == SHORT_YEAR ? SHORT_YEAR_MONTHS : LONG_YEAR_MONTHS;
}
constexpr std::int32_t rule_year_days(std::int32_t leap) {
    std::int32_t days = 0;  // [354, 385]
    for (std::int32_t m = FIRST_MONTH; m <= rule_year_months(leap); ++m) {
        days += rule_month_days(m, leap);
    }
    return days;
}

// The leap lengths that the rules give, and SHORT_YEAR.
inline constexpr std::int32_t LEAP_LENGTHS[] = {SHORT_YEAR,
                                                DIV9_DAYS,
                                                DIV3_DAYS,
                                                DIGIT_SUM_RULES[0].leap_days,
                                                DIGIT_SUM_RULES[1].leap_days,
                                                DIGIT_SUM_RULES[2].leap_days};
static_assert(DIGIT_SUM_RULE_COUNT == 3, "LEAP_LENGTHS names the leap length of every rule");

// The conversions read the rules from constant tables, computed at compile
// time by walking the years and months of the cycle as the rules give them,
// instead of classifying a year each time: YEARS and MONTHS here, and in
// day_number.cpp the year of each stretch of 256 days (DAY_BUCKETS) and the
// month and day of each day of a year (PLACES), in arithmetic.cpp the months
// before each year. rules.cpp, day_number.cpp and arithmetic.cpp check them at
// compile time against the rules walked and the stated figures, and the oracle
// test checks every day.
//
// The names say which is which: leap_month_days and the rule_ functions walk
// the rules (they build and check the tables, and may run anywhere); the
// table_ functions read a table, in one step, at run time.

// The days before each year of the cycle and its leap length: entry `year`
// (1 to 1689) holds the days of years 1 to year - 1 above BEFORE_SHIFT and
// the leap length of the year above LEAP_SHIFT, the bits below it 0 (entry 0
// belongs to no year). 1690 entries of 32 bits, 6760 bytes. The leap length
// sits 4 bits up so that its low three bits, which pick its row of MONTHS
// (leap_row), are the row's first entry of 16 (MONTH_SLOTS): the month's
// entry is found by a mask and an addition.
inline constexpr std::uint32_t LEAP_BITS = 5;   // leap lengths 0 and 28 to 31
inline constexpr std::uint32_t LEAP_SHIFT = 4;  // log2 of MONTH_SLOTS
inline constexpr std::uint32_t BEFORE_SHIFT = LEAP_SHIFT + LEAP_BITS;
inline constexpr std::uint32_t LEAP_MASK = (1U << LEAP_BITS) - 1;
struct YearTable {
    std::uint32_t entry[CYCLE_YEARS + 1];
};
inline constexpr YearTable YEARS = [] {
    YearTable t{};
    std::uint32_t before = 0;  // [0, 616509]
    for (std::int32_t year = FIRST_YEAR; year <= CYCLE_YEARS; ++year) {
        const std::int32_t leap = leap_month_days(year);  // SHORT_YEAR or [28, 31]
        t.entry[year] = before << BEFORE_SHIFT | static_cast<std::uint32_t>(leap) << LEAP_SHIFT;
        before += static_cast<std::uint32_t>(rule_year_days(leap));
    }
    return t;
}();
static_assert(std::uint64_t{CYCLE_DAYS} << BEFORE_SHIFT <= UINT32_MAX,
              "the days before a year and its leap length fit in 32 bits");

// The leap length (SHORT_YEAR or 28 to 31) and the days before the year, of
// a year of the cycle (1 to 1689), and its whole entry.
constexpr std::uint32_t table_year(std::int32_t year) { return YEARS.entry[year]; }
constexpr std::int32_t table_leap(std::int32_t year) {
    return static_cast<std::int32_t>(table_year(year) >> LEAP_SHIFT & LEAP_MASK);
}
constexpr std::int32_t table_days_before_year(std::int32_t year) {
    return static_cast<std::int32_t>(table_year(year) >> BEFORE_SHIFT);  // [0, 616509]
}

// The months of a year by its leap length: row leap_row(leap), entry `month`
// (1 to 13) holds the days of the month below LENGTH_BITS, 0 for the
// thirteenth month of a short year, and the days of the year before the
// month above. The low three bits of the leap lengths tell them apart: 8
// rows of 16 entries of 16 bits (row r, month m: entry r * 16 + m), 256
// bytes, of which rows 1 to 3 are unused, and entries 0, 14 and 15 of a row.
inline constexpr std::uint32_t LEAP_ROWS = 8;
inline constexpr std::uint32_t MONTH_SLOTS = 1U << LEAP_SHIFT;  // 16
static_assert(MONTH_SLOTS > LONG_YEAR_MONTHS && (MONTH_SLOTS & (MONTH_SLOTS - 1)) == 0,
              "a row of MONTHS holds every month and is a power of two long");
constexpr std::uint32_t leap_row(std::int32_t leap) {
    return static_cast<std::uint32_t>(leap) & (LEAP_ROWS - 1);
}
constexpr bool leap_rows_apart() {
    for (const std::int32_t a : LEAP_LENGTHS) {
        for (const std::int32_t b : LEAP_LENGTHS) {
            if (a != b && leap_row(a) == leap_row(b)) return false;
        }
    }
    return true;
}
static_assert(leap_rows_apart(), "two leap lengths of the rules share a row of MONTHS");
inline constexpr std::uint32_t LENGTH_BITS = 5;  // month lengths 0 to 31
inline constexpr std::uint32_t LENGTH_MASK = (1U << LENGTH_BITS) - 1;
struct MonthTable {
    std::uint16_t entry[LEAP_ROWS * MONTH_SLOTS];
};
constexpr std::uint32_t month_slot(std::int32_t month, std::int32_t leap) {
    return leap_row(leap) * MONTH_SLOTS + static_cast<std::uint32_t>(month);
}
inline constexpr MonthTable MONTHS = [] {
    MonthTable t{};
    for (const std::int32_t leap : LEAP_LENGTHS) {
        std::int32_t before = 0;  // [0, 356]
        for (std::int32_t m = FIRST_MONTH; m <= rule_year_months(leap); ++m) {
            t.entry[month_slot(m, leap)] =
                static_cast<std::uint16_t>(before << LENGTH_BITS | rule_month_days(m, leap));
            before += rule_month_days(m, leap);
        }
    }
    return t;
}();

// The days of month `month` (1 to 13; 0 for a month the year lacks) and the
// days of the year before it, of a year whose leap length is `leap`.
constexpr std::uint32_t table_month_entry(std::int32_t month, std::int32_t leap) {
    return MONTHS.entry[month_slot(month, leap)];
}

// The same entry found from the year's entry of YEARS, whose leap length
// holds its row's first slot in place: one mask, one addition.
inline constexpr std::uint32_t ROW_OF_YEAR = (LEAP_ROWS - 1) << LEAP_SHIFT;
constexpr std::uint32_t month_entry_of(std::uint32_t year_entry, std::int32_t month) {
    return MONTHS.entry[(year_entry & ROW_OF_YEAR) + static_cast<std::uint32_t>(month)];
}
static_assert(
    [] {
        for (std::int32_t year = FIRST_YEAR; year <= CYCLE_YEARS; ++year) {
            for (std::int32_t month = FIRST_MONTH; month <= LONG_YEAR_MONTHS; ++month) {
                if (month_entry_of(table_year(year), month) !=
                    table_month_entry(month, table_leap(year))) {
                    return false;
                }
            }
        }
        return true;
    }(),
    "a year's entry of YEARS does not find its months in MONTHS");
constexpr std::int32_t table_month_length(std::int32_t month, std::int32_t leap) {
    return static_cast<std::int32_t>(table_month_entry(month, leap) & LENGTH_MASK);
}
constexpr std::int32_t table_days_before_month(std::int32_t month, std::int32_t leap) {
    return static_cast<std::int32_t>(table_month_entry(month, leap) >> LENGTH_BITS);
}

// Whether a day lies in 1 to length, in one comparison: day - 1 as an
// unsigned number, which a day of 0 or below takes far above every length.
// Never for a length of 0 (the thirteenth month of a short year).
constexpr bool day_in_month(std::int32_t day, std::int32_t length) {
    return static_cast<std::uint32_t>(day) - 1U < static_cast<std::uint32_t>(length);
}

// The days of rec's month in a year whose leap length is `leap` (SHORT_YEAR
// or 28 to 31), the year itself already judged; stores 0 in error. Judges
// the month (ERR_MONTH_RANGE, then ERR_NO_MONTH_13 in a short year); 0 on
// failure, valid left alone on success.
inline std::int32_t month_length_in_year(zdate *rec, std::int32_t leap) {
    rec->error = ERR_NONE;
    const std::int32_t month = rec->month;
    if (month < FIRST_MONTH || month > LONG_YEAR_MONTHS) [[unlikely]] {
        return set_error(rec, ERR_MONTH_RANGE);
    }
    const std::int32_t length = table_month_length(month, leap);
    if (length == 0) [[unlikely]] {
        return set_error(rec, ERR_NO_MONTH_13);  // the thirteenth month of a short year
    }
    return length;
}

// The days of rec's month of rec's year, 0 on failure (ERR_YEAR_RANGE first);
// stores 0 in error on success and leaves valid alone.
inline std::int32_t zmonth_length(zdate *rec) {
    if (rec->year < FIRST_YEAR || rec->year > CYCLE_YEARS) [[unlikely]] {
        return set_error(rec, ERR_YEAR_RANGE);
    }
    return month_length_in_year(rec, table_leap(rec->year));
}

// Whether rec's year, month and day make a date of the cycle: two tests on
// its numbers and one on its day against the month's length (of 0 for the
// thirteenth month of a short year, which holds no day). Writes nothing.
inline bool date_holds(const zdate *rec) {
    const std::int32_t year = rec->year;
    const std::int32_t month = rec->month;
    if (year < FIRST_YEAR || year > CYCLE_YEARS || month < FIRST_MONTH || month > LONG_YEAR_MONTHS)
        [[unlikely]] {
        return false;
    }
    const std::uint32_t length = month_entry_of(table_year(year), month) & LENGTH_MASK;
    return day_in_month(rec->day, static_cast<std::int32_t>(length));
}

// Records the fault of a date that date_holds refuses, as set_error does:
// the first of year, month, thirteenth month and day to fail, in that order
// (ERR_YEAR_RANGE, ERR_MONTH_RANGE, ERR_NO_MONTH_13, ERR_DAY_RANGE); yields
// 0. Out of line (rules.cpp), so that a valid date's path holds no code of
// it.
std::int32_t refuse_date(zdate *rec);

// Judges year, month and day of rec in that order; leaves valid and error
// set, 1 for a valid date, else 0.
inline std::int32_t validate_zdate(zdate *rec) {
    if (!date_holds(rec)) [[unlikely]] {
        return refuse_date(rec);
    }
    return set_valid(rec);
}

// 1 when the year (1 to 1689) is long, 0 when short or out of range.
inline std::int32_t is_long_zun_year(std::int32_t year) {
    if (year < FIRST_YEAR || year > CYCLE_YEARS) return 0;
    return table_leap(year) != SHORT_YEAR ? 1 : 0;
}

}  // namespace zun::engine
