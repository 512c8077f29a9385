// zun_gregorian.h, the hosts' Gregorian date to JDN: every day of the years
// std::chrono holds, stated days, and the ends of the years it takes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "zun_gregorian.h"

namespace {

namespace chr = std::chrono;

// The JDN of 1970-01-01, day 0 of std::chrono::sys_days.
constexpr std::int64_t UNIX_EPOCH_JDN = 2440588;

std::int64_t jdn_of(const chr::year_month_day &ymd) {
    return zun_gregorian_to_jdn(static_cast<int>(ymd.year()),
                                static_cast<std::int32_t>(static_cast<unsigned>(ymd.month())),
                                static_cast<std::int32_t>(static_cast<unsigned>(ymd.day())));
}

std::int64_t chrono_jdn(int year, unsigned month, unsigned day) {
    return chr::sys_days{chr::year{year} / chr::month{month} / chr::day{day}}
               .time_since_epoch()
               .count() +
           UNIX_EPOCH_JDN;
}

// Every day from 1 January -32767 to 31 December 32767: the JDN is chrono's.
TEST(Gregorian, EveryDayThatChronoHolds) {
    const chr::sys_days first{chr::year::min() / 1 / 1};
    const chr::sys_days last{chr::year::max() / 12 / 31};
    std::int64_t days = 0;
    for (chr::sys_days day = first; day <= last; day += chr::days{1}) {
        const chr::year_month_day ymd{day};
        const std::int64_t expected = day.time_since_epoch().count() + UNIX_EPOCH_JDN;
        // One assertion per day would be slow; report the first that differs.
        if (jdn_of(ymd) != expected) {
            FAIL() << static_cast<int>(ymd.year()) << '-' << static_cast<unsigned>(ymd.month())
                   << '-' << static_cast<unsigned>(ymd.day()) << " gives " << jdn_of(ymd)
                   << ", not " << expected;
        }
        ++days;
    }
    EXPECT_EQ(days, (last - first).count() + 1);
}

// Month lengths and leap years against chrono, for every month of its years.
TEST(Gregorian, MonthLengthsAndLeapYears) {
    for (int year = static_cast<int>(chr::year::min()); year <= static_cast<int>(chr::year::max());
         ++year) {
        ASSERT_EQ(zun_gregorian_is_leap_year(year) == 1, chr::year{year}.is_leap()) << year;
        for (unsigned month = 1; month <= 12; ++month) {
            const chr::year_month_day_last end{chr::year{year} / chr::month{month} / chr::last};
            ASSERT_EQ(zun_gregorian_month_length(year, static_cast<std::int32_t>(month)),
                      static_cast<std::int32_t>(static_cast<unsigned>(end.day())))
                << year << '-' << month;
        }
    }
}

// Days whose JDN is stated: the start of the JDN count, the first Gregorian
// day the library gives, year 0, the Gregorian reform, the J2000 epoch, and
// the last day its 32-bit steps would give, beyond chrono's years.
TEST(Gregorian, StatedDays) {
    struct Case {
        std::int64_t year;
        std::int32_t month;
        std::int32_t day;
        std::int64_t jdn;
    };
    const Case cases[] = {
        {-4713, 11, 24, 0},           {-4800, 3, 1, -32044},   {0, 1, 1, 1721060},
        {0, 3, 1, 1721120},           {0, 12, 31, 1721425},    {1, 1, 1, 1721426},
        {1582, 10, 14, 2299160},      {1582, 10, 15, 2299161}, {2000, 1, 1, 2451545},
        {1465002, 10, 17, 536802342},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(zun_gregorian_to_jdn(c.year, c.month, c.day), c.jdn)
            << c.year << '-' << c.month << '-' << c.day;
    }
}

// At the ends of the years it takes, a date is 146097 days per era away from
// the same date of an era that chrono holds, and no step overflows (the
// sanitizers would tell).
TEST(Gregorian, EndsOfItsYears) {
    constexpr std::int64_t eras = ZUN_GREGORIAN_MAX_YEAR / ZUN_GREGORIAN_ERA_YEARS;
    static_assert(eras * ZUN_GREGORIAN_ERA_YEARS == ZUN_GREGORIAN_MAX_YEAR);
    struct Case {
        std::int64_t year;
        int base_year;  // year - 400 * k, within chrono's years
        std::int64_t k;
        unsigned month;
        unsigned day;
    };
    const Case cases[] = {
        {ZUN_GREGORIAN_MAX_YEAR, 0, eras, 12, 31},
        {ZUN_GREGORIAN_MAX_YEAR, 0, eras, 2, 29},
        {ZUN_GREGORIAN_MAX_YEAR, 0, eras, 1, 1},
        {ZUN_GREGORIAN_MAX_YEAR - 1, 399, eras - 1, 12, 31},
        {-ZUN_GREGORIAN_MAX_YEAR, 0, -eras, 1, 1},
        {-ZUN_GREGORIAN_MAX_YEAR, 0, -eras, 2, 29},
        {-ZUN_GREGORIAN_MAX_YEAR, 0, -eras, 3, 1},
        {-ZUN_GREGORIAN_MAX_YEAR + 1, 1, -eras, 1, 1},
    };
    for (const Case &c : cases) {
        const std::int64_t expected =
            chrono_jdn(c.base_year, c.month, c.day) + c.k * ZUN_GREGORIAN_ERA_DAYS;
        EXPECT_EQ(zun_gregorian_to_jdn(c.year, static_cast<std::int32_t>(c.month),
                                       static_cast<std::int32_t>(c.day)),
                  expected)
            << c.year << '-' << c.month << '-' << c.day;
    }
}

}  // namespace
