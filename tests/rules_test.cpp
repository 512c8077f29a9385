// Year kinds, month lengths and validation.
#include "rules.hpp"

#include <climits>
#include <cstring>

#include "test_support.hpp"

namespace {

using zun::engine::CYCLE_DAYS;
using zun::engine::CYCLE_YEARS;
using zun::engine::digit_sum;
using zun::engine::DIGIT_SUM_A_DAYS;
using zun::engine::leap_month_days;
using zun::engine::MONTH_DAYS;
using zun::engine::MONTH_NAMES;
using zun::engine::validate_zdate;

// The leap field serves two checks at once: leap_month_days must return it unchanged, and
// is_long_zun_year must return 1 exactly when it is positive.
struct YearKind {
    std::int32_t year;
    std::int32_t leap;  // -1 outside the cycle, 0 short, else the leap length
};

TEST(YearKinds, StatedYearsHaveTheirLeapLengths) {
    // The rows sit on each side of both ends of the cycle and reach each leap length. For example
    // 1688 has digit sum 1+6+8+8 = 23 and takes 30, while 1689 sums to 24, so it divides by 3 but
    // not by 9 and takes 31.
    const YearKind table[] = {
        {INT32_MIN, -1}, {-1, -1},   {0, -1},    {1690, -1}, {INT32_MAX, -1}, {1, 0},    {2, 28},
        {3, 31},         {9, 30},    {10, 0},    {11, 28},   {20, 28},        {101, 28}, {110, 28},
        {200, 28},       {1001, 28}, {1010, 28}, {1100, 28}, {599, 30},  // digit sum 23
        {679, 29},                                                       // digit sum 22
        {1688, 30},                                                      // digit sum 23
        {1689, 31},  // the last year of the cycle: divisible by 3, not by 9
        {540, 30},   // divisible by 9
        {4, 0},          {1000, 0},
    };
    for (const auto &row : table) {
        EXPECT_EQ(leap_month_days(row.year), row.leap) << "year " << row.year;
        // Both 0 and -1 map to 0 here, so is_long_zun_year does not tell a short year from one
        // outside the cycle; leap_month_days does.
        EXPECT_EQ(is_long_zun_year(row.year), row.leap > 0 ? 1 : 0) << "year " << row.year;
    }
}

TEST(YearKinds, DigitSumReadsTheDecimalDigits) {
    // 1000 and 10 show that zeros add nothing; 599 gives 5+9+9 = 23 and 1689 gives 1+6+8+9 = 24.
    const std::int32_t table[][2] = {{1, 1}, {10, 1}, {599, 23}, {679, 22}, {1000, 1}, {1689, 24}};
    for (const auto &row : table) EXPECT_EQ(digit_sum(row[0]), row[1]) << "year " << row[0];
}

TEST(YearKinds, OnlyTheNineStatedYearsHaveDigitSumTwo) {
    const std::int32_t stated[] = {2, 11, 20, 101, 110, 200, 1001, 1010, 1100};
    std::int32_t found = 0;
    for (std::int32_t y = 1; y <= CYCLE_YEARS; ++y) {
        // A digit sum of 2 leaves remainder 2 on division by 3, so the second condition cannot
        // drop a stated year; it only keeps multiples of 3 out of the count.
        if (leap_month_days(y) == DIGIT_SUM_A_DAYS && y % 3 != 0) {
            // Must stop the test before the next line indexes stated, which has nine entries; an
            // EXPECT would carry on and read past its end.
            ASSERT_LT(found, 9) << "year " << y;
            EXPECT_EQ(y, stated[found]);
            ++found;
        }
    }
    EXPECT_EQ(found, 9);
}

TEST(MonthLengths, MonthsOfYearsOneAndTwo) {
    // Year 1 is short: twelve months alternating 29 and 30, 354 days in total.
    const std::int32_t year1[] = {29, 30, 29, 30, 29, 30, 29, 30, 29, 30, 29, 30};
    // Year 2 is long: the first month shrinks to its leap length of 28 and a thirteenth month of
    // 29 days is added, while months 2 to 12 stay as in year 1.
    const std::int32_t year2[] = {28, 30, 29, 30, 29, 30, 29, 30, 29, 30, 29, 30, 29};
    for (std::int32_t m = 1; m <= 12; ++m) {
        zdate rec = record_of(0, 1, m, 1);
        EXPECT_EQ(zmonth_length(&rec), year1[m - 1]) << "month " << m;
    }
    for (std::int32_t m = 1; m <= 13; ++m) {
        zdate rec = record_of(0, 2, m, 1);
        EXPECT_EQ(zmonth_length(&rec), year2[m - 1]) << "month " << m;
    }
}

TEST(MonthLengths, FirstMonthTakesTheLeapLength) {
    // Year 10 is the short year of the table: with a leap length of 0, its first month keeps the
    // ordinary 29 days. Year 679 also gives 29, but there as its leap length.
    const std::int32_t table[][2] = {{3, 31}, {9, 30}, {679, 29}, {1689, 31}, {10, 29}, {599, 30}};
    for (const auto &row : table) {
        zdate rec = record_of(0, row[0], 1, 1);
        EXPECT_EQ(zmonth_length(&rec), row[1]) << "year " << row[0];
    }
}

struct Fault {
    std::int32_t year, month, day;
    std::int32_t error;
};

// zmonth_length reports the first fault in the order year, month, month 13.
TEST(MonthLengths, RefusalsInOrderWriteOnlyValidAndError) {
    // Rows with two faults fix the order: year 0 with month 14 must report the year. Month 14 is
    // out of range in year 1, while month 13 gets its own error because it exists only in long
    // years.
    const Fault table[] = {
        {0, 14, 1, ERR_YEAR_RANGE},         {1690, 1, 1, ERR_YEAR_RANGE},
        {INT32_MIN, 1, 1, ERR_YEAR_RANGE},  {INT32_MAX, 0, 1, ERR_YEAR_RANGE},
        {1, 0, 1, ERR_MONTH_RANGE},         {1, 14, 1, ERR_MONTH_RANGE},
        {1, INT32_MAX, 1, ERR_MONTH_RANGE}, {1, INT32_MIN, 1, ERR_MONTH_RANGE},
        {1, 13, 1, ERR_NO_MONTH_13},        {10, 13, 1, ERR_NO_MONTH_13},
    };
    for (const auto &row : table) {
        EXPECT_TRUE(refuses(zmonth_length, record_of(0, row.year, row.month, row.day), row.error))
            << "year " << row.year << " month " << row.month;
    }
}

TEST(MonthLengths, SuccessStoresErrorZeroAndLeavesValidAlone) {
    // 7105 is neither 0 nor 1, so a call that set or normalised valid would change it. The stale
    // ERR_DAY_RANGE makes sure that error is really overwritten on success.
    for (std::int32_t valid : {0, 1, 7105}) {
        zdate rec = record_of(0, 1, 1, 1);
        rec.valid = valid;
        rec.error = ERR_DAY_RANGE;
        zdate expected = rec;
        expected.error = ERR_NONE;
        EXPECT_TRUE(yields_and_leaves(zmonth_length, rec, 29, expected));
    }
}

TEST(Validation, AcceptsAndRefusesDaysAtTheMonthBounds) {
    struct Case {
        std::int32_t year, month, day;
        bool valid;
    };
    // Most rows pair a month's last day with the day after it. Month 1 varies with the leap length
    // (28 in year 2, 31 in year 3), while month 13 ends on day 29 in both year 2 and year 1689.
    const Case table[] = {
        {1, 1, 1, true},          {1, 1, 29, true},     {1, 1, 0, false},
        {1, 1, -1, false},        {1, 1, 30, false},    {1, 1, INT32_MIN, false},
        {1, 1, INT32_MAX, false}, {1, 12, 30, true},    {1, 12, 31, false},
        {2, 2, 30, true},         {2, 2, 31, false},    {2, 1, 28, true},
        {2, 1, 29, false},        {3, 1, 31, true},     {3, 1, 32, false},
        {599, 1, 30, true},       {599, 1, 31, false},  {2, 13, 29, true},
        {2, 13, 30, false},       {1689, 13, 29, true}, {1689, 13, 30, false},
    };
    for (const auto &row : table) {
        const zdate rec = record_of(0, row.year, row.month, row.day);
        const zdate expected = row.valid ? accepted(rec) : refused(rec, ERR_DAY_RANGE);
        EXPECT_TRUE(yields_and_leaves(validate_zdate, rec, row.valid ? 1 : 0, expected))
            << row.year << "-" << row.month << "-" << row.day;
    }
}

TEST(Validation, ReportsTheFirstFaultInOrder) {
    // The day is judged last, since its limit depends on a month that exists: 1-13-40 reports the
    // missing month 13, not the day.
    const Fault table[] = {
        {0, 1, 0, ERR_YEAR_RANGE},    {0, 14, 0, ERR_YEAR_RANGE},   {1, 0, 0, ERR_MONTH_RANGE},
        {10, 13, 0, ERR_NO_MONTH_13}, {1, 13, 40, ERR_NO_MONTH_13}, {1, 1, 30, ERR_DAY_RANGE},
    };
    for (const auto &row : table) {
        EXPECT_TRUE(refuses(validate_zdate, record_of(0, row.year, row.month, row.day), row.error))
            << row.year << "-" << row.month << "-" << row.day;
    }
}

TEST(Validation, GoodDateClearsAStaleStatus) {
    zdate rec = record_of(0, 540, 13, 29);
    rec.valid = 0;
    rec.error = ERR_CE_RANGE;
    EXPECT_TRUE(yields_and_leaves(validate_zdate, rec, 1, accepted(rec)));
}

// The lengths of years 1 to 1689 add up to the cycle, by the month lengths alone.
TEST(CycleIdentity, YearLengthsAddUpToTheCycle) {
    std::int32_t days = 0, months = 0, short_years = 0, long_years = 0;
    // Indexed by year length, so 385, the longest, needs 386 entries. The range check below has to
    // come before the increment to keep the index inside the array.
    std::int32_t by_length[386] = {};
    for (std::int32_t y = 1; y <= CYCLE_YEARS; ++y) {
        const std::int32_t count = 12 + is_long_zun_year(y);
        std::int32_t length = 0;
        for (std::int32_t m = 1; m <= count; ++m) {
            zdate rec = record_of(0, y, m, 1);
            const std::int32_t ml = zmonth_length(&rec);
            ASSERT_GT(ml, 0) << y << "-" << m;
            length += ml;
        }
        // Months 2 to 13 of a long year add up to 354, so its length is 354 plus the leap length:
        // 28 gives 382 and 31 gives 385.
        ASSERT_TRUE(length == 354 || (length >= 382 && length <= 385)) << "year " << y;
        ++by_length[length];
        (count == 12 ? short_years : long_years) += 1;
        months += count;
        days += length;
    }
    EXPECT_EQ(days, 616894);
    EXPECT_EQ(days, CYCLE_DAYS);
    // 1689 years of 12 months make 20268, and the 622 long years add one each.
    EXPECT_EQ(months, 20890);
    EXPECT_EQ(short_years, 1067);
    EXPECT_EQ(long_years, 622);
    EXPECT_EQ(by_length[354], 1067);
    // 563 years divide by 3 and 187 of them by 9, which leaves 376 with a leap length of 31.
    EXPECT_EQ(by_length[385], 376);
    EXPECT_EQ(by_length[384], 207);
    EXPECT_EQ(by_length[383], 30);
    EXPECT_EQ(by_length[382], 9);
}

TEST(MonthTables, LengthsAndNames) {
    // Entry 0 is a placeholder, so a month number from 1 to 13 indexes both tables directly. Entry
    // 1 holds the short-year length of 29.
    const std::int32_t days[] = {0, 29, 30, 29, 30, 29, 30, 29, 30, 29, 30, 29, 30, 29};
    const char *names[] = {"",     "Astarte", "Bast", "Cybele", "Diana", "Eris",    "Freya",
                           "Gaia", "Hathor",  "Isis", "Juno",   "Kali",  "Lakshmi", "Maat"};
    for (int m = 0; m <= 13; ++m) {
        EXPECT_EQ(MONTH_DAYS[m], days[m]) << "month " << m;
        EXPECT_STREQ(MONTH_NAMES[m], names[m]) << "month " << m;
        // Each name is NUL-filled to the end of its 16-character slot.
        for (std::size_t i = std::strlen(names[m]); i < 16; ++i) EXPECT_EQ(MONTH_NAMES[m][i], '\0');
    }
    // Fixes the slot width at compile time, which the padding loop above relies on to stay within
    // each name.
    static_assert(sizeof MONTH_NAMES == 14 * 16);
}

}  // namespace
