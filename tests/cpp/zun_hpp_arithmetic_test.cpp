// Calendar arithmetic through zun.hpp: every row of the shared table
// (arithmetic.tsv), the flag that says a date was moved to fit, counts of days
// beyond 32 bits, the weekday against std::chrono, the first and last days of
// months and years, and the errors as std::error_code.
#include <gtest/gtest.h>

#include <chrono>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <ostream>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

#include "fixture_table.hpp"
#include "zun.hpp"

namespace zun {

// How a failed expectation shows a sum and its flag.
void PrintTo(const added &a, std::ostream *out) {
    *out << a.value << (a.clamped ? " (moved to fit)" : " (kept)");
}

}  // namespace zun

namespace {

namespace chr = std::chrono;

constexpr std::int32_t INT32_LOW = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t INT32_HIGH = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t INT64_LOW = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t INT64_HIGH = std::numeric_limits<std::int64_t>::max();

// Stated values of the calendar.
constexpr std::int32_t CYCLE_DAYS = 616894;
constexpr std::int32_t CYCLE_5_FIRST_JDN = 2255441;  // 5-1-1-1, 1 February 1463
constexpr std::int32_t FIRST_JDN = -2036579229;      // -3300-1-1-1
constexpr std::int32_t LAST_JDN = 2035538064;        // 3300-1689-13-29

// What each sum is, and what can be added: counts along this calendar, days
// as an int or any std::chrono duration that is a whole number of days, never
// the Gregorian average month or year of std::chrono.
template <class Count>
concept addable = requires(zun::date d, Count n) {
    { d + n } -> std::same_as<zun::result<zun::date>>;
    { n + d } -> std::same_as<zun::result<zun::date>>;
    { d - n } -> std::same_as<zun::result<zun::date>>;
};
static_assert(addable<zun::months> && addable<zun::years> && addable<int> && addable<chr::days> &&
              addable<chr::weeks>);
static_assert(!addable<chr::months> && !addable<chr::years> && !addable<chr::hours>);
static_assert(!std::is_convertible_v<int, zun::months> && !std::is_convertible_v<zun::months, int>);
static_assert(!std::is_constructible_v<zun::months, chr::months>);
static_assert(!std::is_constructible_v<chr::months, zun::months>);
static_assert(!std::is_same_v<zun::months, zun::years>);
static_assert(
    std::is_same_v<decltype(zun::add(zun::date{}, zun::months{1})), zun::result<zun::added>>);
static_assert(std::is_same_v<decltype(zun::months_between(zun::date{}, zun::date{})),
                             zun::result<zun::months>>);
static_assert(std::is_same_v<decltype(zun::years_between(zun::date{}, zun::date{})),
                             zun::result<zun::years>>);
static_assert(zun::months{3}.count() == 3 && zun::months{} == zun::months{0});
static_assert(zun::years{-1} < zun::years{1});

zun::date date_at(const zun_fixture::Row &row, const char *prefix) {
    const std::string p = prefix;
    return {static_cast<std::int32_t>(row.number(p + "cycle")),
            static_cast<std::int32_t>(row.number(p + "year")),
            static_cast<std::int32_t>(row.number(p + "month")),
            static_cast<std::int32_t>(row.number(p + "day"))};
}

// Every row of the shared table, through add and through the operators, and
// the count of rows of each operation.
TEST(ZunHppArithmetic, TheSharedTable) {
    std::map<std::string, zun::errc> codes;
#define ZUN_TEST_CODE_(value, name, message) codes[#name] = static_cast<zun::errc>(value);
    ZUN_STATUS_LIST(ZUN_TEST_CODE_)
#undef ZUN_TEST_CODE_
    const std::vector<zun_fixture::Row> rows = zun_fixture::read_table(ZUN_ARITHMETIC_FILE);
    ASSERT_FALSE(rows.empty());
    std::map<std::string, int> seen;
    for (const zun_fixture::Row &row : rows) {
        SCOPED_TRACE("arithmetic.tsv line " + std::to_string(row.line));
        const std::string &op = row["op"];
        const zun::date d = date_at(row, "");
        const std::int32_t result = static_cast<std::int32_t>(row.number("result"));
        const std::error_code status = codes.at(row["status"]);
        ++seen[op];

        if (op == "months_between" || op == "years_between") {
            const zun::date to = date_at(row, "to_");
            const zun::result<std::int32_t> got =
                op == "months_between"
                    ? zun::months_between(d, to).transform([](zun::months m) { return m.count(); })
                    : zun::years_between(d, to).transform([](zun::years y) { return y.count(); });
            if (result == 1) {
                EXPECT_EQ(got.value_or(INT32_LOW), row.number("n"));
            } else {
                EXPECT_EQ(got.error(), status);
            }
            continue;
        }

        const std::int32_t n = static_cast<std::int32_t>(row.number("n"));
        zun::result<zun::added> got;
        std::vector<zun::result<zun::date>> sums;  // by the operators, d - (-n) where -n fits
        if (op == "add_days") {
            got = zun::add(d, n);
            sums = {d + n, chr::days{n} + d, d - chr::days{-chr::days::rep{n}}};
            if (n != INT32_LOW) sums.push_back(d - -n);
        } else if (op == "add_months") {
            got = zun::add(d, zun::months{n});
            sums = {d + zun::months{n}, zun::months{n} + d};
            if (n != INT32_LOW) sums.push_back(d - zun::months{-n});
        } else {
            ASSERT_EQ(op, "add_years");
            got = zun::add(d, zun::years{n});
            sums = {d + zun::years{n}, zun::years{n} + d};
            if (n != INT32_LOW) sums.push_back(d - zun::years{-n});
        }
        if (result == 0) {
            EXPECT_EQ(got.error(), status);
            for (const zun::result<zun::date> &sum : sums) EXPECT_EQ(sum.error(), status);
        } else {
            const zun::date to = date_at(row, "to_");
            EXPECT_EQ(got.value_or({}), (zun::added{to, result == 2}));
            for (const zun::result<zun::date> &sum : sums) EXPECT_EQ(sum.value_or({}), to);
        }
    }
    EXPECT_EQ(seen.size(), 5u);
    for (const auto &[op, count] : seen) EXPECT_GT(count, 0) << op;
}

// Over every day of cycle 5: a date was moved to fit exactly when the sum's
// day (adding years, its month or day) is not the date's own, and a sum that
// kept its day goes back by the same count and is that many whole months
// (years) away.
TEST(ZunHppArithmetic, ClampedSaysTheDateWasMovedToFit) {
    const std::int32_t month_counts[] = {1, -1, 12, 13, -13};
    const std::int32_t year_counts[] = {1, -1};
    int clamped_months = 0;
    int clamped_years = 0;
    for (std::int32_t jdn = CYCLE_5_FIRST_JDN; jdn < CYCLE_5_FIRST_JDN + CYCLE_DAYS; ++jdn) {
        const zun::date d = zun::from_jdn(jdn);
        for (const std::int32_t n : month_counts) {
            const zun::added a = zun::add(d, zun::months{n}).value();
            ASSERT_EQ(a.clamped, a.value.day != d.day) << d << " + " << n << " months";
            if (a.clamped) {
                ++clamped_months;
                continue;
            }
            ASSERT_EQ((a.value - zun::months{n}).value(), d) << d << " + " << n << " months";
            ASSERT_EQ(zun::months_between(d, a.value).value(), zun::months{n}) << d;
        }
        for (const std::int32_t n : year_counts) {
            const zun::added a = zun::add(d, zun::years{n}).value();
            ASSERT_EQ(a.clamped, a.value.month != d.month || a.value.day != d.day)
                << d << " + " << n << " years";
            if (a.clamped) {
                ++clamped_years;
                continue;
            }
            ASSERT_EQ((a.value - zun::years{n}).value(), d) << d << " + " << n << " years";
            ASSERT_EQ(zun::years_between(d, a.value).value(), zun::years{n}) << d;
        }
        ASSERT_FALSE(zun::add(d, 1).value().clamped);
    }
    EXPECT_GT(clamped_months, 0);
    EXPECT_GT(clamped_years, 0);
}

// Counts of days that 32 bits cannot hold, and the ends of every count type.
TEST(ZunHppArithmetic, DaysBeyondThirtyTwoBits) {
    const zun::date first = zun::from_jdn(FIRST_JDN);
    const zun::date last = zun::from_jdn(LAST_JDN);
    ASSERT_EQ(first, (zun::date{-3300, 1, 1, 1}));
    ASSERT_EQ(last, (zun::date{3300, 1689, 13, 29}));
    const chr::days span{std::int64_t{LAST_JDN} - FIRST_JDN};  // more than 2^31 days
    ASSERT_GT(span.count(), INT32_HIGH);

    EXPECT_EQ((first + span).value(), last);
    EXPECT_EQ((last - span).value(), first);
    EXPECT_EQ((first + (span - chr::days{1})).value(), zun::from_jdn(LAST_JDN - 1));
    EXPECT_EQ((first + INT32_HIGH).value(), zun::from_jdn(FIRST_JDN + INT32_HIGH));
    EXPECT_EQ((first - INT32_LOW).value(), zun::from_jdn(INT32_HIGH + FIRST_JDN + 1));
    EXPECT_EQ((last + INT32_LOW).value(), zun::from_jdn(LAST_JDN + INT32_LOW));
    EXPECT_EQ((zun::date{5, 540, 1, 1} + chr::weeks{2}).value(), (zun::date{5, 540, 1, 15}));

    const zun::date valid{5, 540, 1, 1};
    const zun::date none{5, 540, 1, 31};
    struct Case {
        const char *what;
        zun::result<zun::date> got;
        zun::errc expected;
    };
    const Case cases[] = {
        {"first + span + 1", first + (span + chr::days{1}), zun::errc::cycle_range},
        {"last - span - 1", last - (span + chr::days{1}), zun::errc::cycle_range},
        {"last + 1", last + 1, zun::errc::cycle_range},
        {"first - 1", first - 1, zun::errc::cycle_range},
        {"first + lowest int", first + INT32_LOW, zun::errc::cycle_range},
        {"+ highest days", valid + chr::days{INT64_HIGH}, zun::errc::cycle_range},
        {"+ lowest days", valid + chr::days{INT64_LOW}, zun::errc::cycle_range},
        {"- highest days", valid - chr::days{INT64_HIGH}, zun::errc::cycle_range},
        {"- lowest days", valid - chr::days{INT64_LOW}, zun::errc::cycle_range},
        {"- lowest months", valid - zun::months{INT32_LOW}, zun::errc::cycle_range},
        {"- lowest years", valid - zun::years{INT32_LOW}, zun::errc::cycle_range},
        // The date is judged before the count, however far the count reaches.
        {"none + highest days", none + chr::days{INT64_HIGH}, zun::errc::day_range},
        {"none - lowest days", none - chr::days{INT64_LOW}, zun::errc::day_range},
        {"none - lowest months", none - zun::months{INT32_LOW}, zun::errc::day_range},
        {"none - lowest years", none - zun::years{INT32_LOW}, zun::errc::day_range},
        {"none + 0 days", none + 0, zun::errc::day_range},
    };
    for (const Case &c : cases) EXPECT_EQ(c.got.error(), c.expected) << c.what;
}

// ---------------------------------------------------------------------------
// The week

// Every day of cycle 5 and the days around JDN 0 (where the JDN turns
// negative), and the first and last day the library accepts: the weekday of
// the date is std::chrono's weekday of the same day.
TEST(ZunHppWeek, WeekdayIsTheChronoWeekday) {
    std::vector<std::int32_t> jdns = {FIRST_JDN, FIRST_JDN + 1, LAST_JDN - 1, LAST_JDN};
    for (std::int32_t jdn = -400; jdn <= 400; ++jdn) jdns.push_back(jdn);
    for (std::int32_t jdn = CYCLE_5_FIRST_JDN; jdn < CYCLE_5_FIRST_JDN + CYCLE_DAYS; ++jdn) {
        jdns.push_back(jdn);
    }
    for (const std::int32_t jdn : jdns) {
        const zun::date d = zun::from_jdn(jdn);
        ASSERT_EQ(zun::weekday(d).value(), chr::weekday{zun::to_sys_days(d).value()}) << d;
    }
    EXPECT_EQ(zun::weekday({5, 540, 1, 1}).value(), chr::Wednesday);  // 24 January 2001
    EXPECT_EQ(zun::weekday({1, 582, 12, 20}).value(), chr::Monday);   // JDN 0
}

// ---------------------------------------------------------------------------
// The ends of months and years

// Month 13, month 1 of each leap length (28 to 31 days) and of a short year,
// the last month of a short year, and the ends of the cycles accepted.
TEST(ZunHppEnds, StatedMonthsAndYears) {
    struct Case {
        zun::date d;
        zun::date first_month, last_month, first_year, last_year;
    };
    const Case cases[] = {
        {{5, 540, 13, 5}, {5, 540, 13, 1}, {5, 540, 13, 29}, {5, 540, 1, 1}, {5, 540, 13, 29}},
        {{5, 2, 1, 10}, {5, 2, 1, 1}, {5, 2, 1, 28}, {5, 2, 1, 1}, {5, 2, 13, 29}},
        {{5, 499, 1, 29}, {5, 499, 1, 1}, {5, 499, 1, 29}, {5, 499, 1, 1}, {5, 499, 13, 29}},
        {{5, 9, 1, 30}, {5, 9, 1, 1}, {5, 9, 1, 30}, {5, 9, 1, 1}, {5, 9, 13, 29}},
        {{5, 3, 1, 1}, {5, 3, 1, 1}, {5, 3, 1, 31}, {5, 3, 1, 1}, {5, 3, 13, 29}},
        {{5, 1, 1, 15}, {5, 1, 1, 1}, {5, 1, 1, 29}, {5, 1, 1, 1}, {5, 1, 12, 30}},
        {{5, 1, 12, 30}, {5, 1, 12, 1}, {5, 1, 12, 30}, {5, 1, 1, 1}, {5, 1, 12, 30}},
        {{-3300, 1, 1, 29},
         {-3300, 1, 1, 1},
         {-3300, 1, 1, 29},
         {-3300, 1, 1, 1},
         {-3300, 1, 12, 30}},
        {{3300, 1689, 2, 2},
         {3300, 1689, 2, 1},
         {3300, 1689, 2, 30},
         {3300, 1689, 1, 1},
         {3300, 1689, 13, 29}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(zun::first_of_month(c.d).value(), c.first_month) << c.d;
        EXPECT_EQ(zun::last_of_month(c.d).value(), c.last_month) << c.d;
        EXPECT_EQ(zun::first_of_year(c.d).value(), c.first_year) << c.d;
        EXPECT_EQ(zun::last_of_year(c.d).value(), c.last_year) << c.d;
    }
    EXPECT_EQ(zun::to_jdn(zun::first_of_year({-3300, 1, 1, 29}).value()).value(), FIRST_JDN);
    EXPECT_EQ(zun::to_jdn(zun::last_of_year({3300, 1689, 2, 2}).value()).value(), LAST_JDN);
}

// Every day of cycle 5 and the days on either side of it: the first day of
// its month (year) comes after a day of another month (year), the last comes
// before day 1 of a month (month 1), and the date lies between them.
TEST(ZunHppEnds, EveryDayOfACycle) {
    const auto jdn_of = [](const zun::date &d) { return zun::to_jdn(d).value(); };
    for (std::int32_t jdn = CYCLE_5_FIRST_JDN - 400; jdn < CYCLE_5_FIRST_JDN + CYCLE_DAYS + 400;
         ++jdn) {
        const zun::date d = zun::from_jdn(jdn);
        const zun::date fm = zun::first_of_month(d).value();
        const zun::date lm = zun::last_of_month(d).value();
        const zun::date fy = zun::first_of_year(d).value();
        const zun::date ly = zun::last_of_year(d).value();
        ASSERT_EQ(jdn_of(fm), jdn - d.day + 1) << d;
        ASSERT_TRUE(lm.cycle == d.cycle && lm.year == d.year && lm.month == d.month) << d;
        ASSERT_LE(jdn, jdn_of(lm)) << d;
        ASSERT_EQ(zun::from_jdn(jdn_of(lm) + 1).day, 1) << d;
        ASSERT_TRUE(fy.cycle == d.cycle && fy.year == d.year && ly.cycle == d.cycle &&
                    ly.year == d.year)
            << d;
        ASSERT_LE(jdn_of(fy), jdn_of(fm)) << d;
        ASSERT_LE(jdn_of(lm), jdn_of(ly)) << d;
        ASSERT_NE(zun::from_jdn(jdn_of(fy) - 1).year, d.year) << d;
        const zun::date after_year = zun::from_jdn(jdn_of(ly) + 1);
        ASSERT_TRUE(after_year.year != d.year && after_year.month == 1 && after_year.day == 1) << d;
    }
}

// ---------------------------------------------------------------------------
// Errors

// A date that is none is refused by every function with the status the C
// function stores for it; of two dates, `from` is judged first.
TEST(ZunHppArithmetic, ErrorsAreTheCFunctionsStatus) {
    struct Case {
        zun::date d;
        zun::errc expected;
    };
    const Case cases[] = {
        {{5, 0, 1, 1}, zun::errc::year_range},       {{5, 1690, 1, 1}, zun::errc::year_range},
        {{5, 1, 14, 1}, zun::errc::month_range},     {{5, 1, 0, 1}, zun::errc::month_range},
        {{5, 1, 13, 1}, zun::errc::no_month_13},     {{5, 540, 1, 31}, zun::errc::day_range},
        {{5, 2, 1, 29}, zun::errc::day_range},       {{5, 540, 1, 0}, zun::errc::day_range},
        {{3301, 1, 1, 1}, zun::errc::cycle_range},   {{-3301, 1689, 13, 1}, zun::errc::cycle_range},
        {{9999, 0, 14, 99}, zun::errc::cycle_range},
    };
    const zun::date valid{5, 540, 1, 1};
    const zun::date other_none{5, 1, 13, 1};  // no_month_13
    for (const Case &c : cases) {
        SCOPED_TRACE(zun::to_string(c.d));
        zdate rec{c.d.cycle, c.d.year, c.d.month, c.d.day, 0, 0, 0, 0};
        EXPECT_EQ(zdate_add_months(&rec, 1), 0);
        EXPECT_EQ(rec.error, static_cast<int>(c.expected));

        const std::error_code errors[] = {
            zun::add(c.d, zun::months{1}).error(),
            zun::add(c.d, zun::years{1}).error(),
            zun::add(c.d, 1).error(),
            (c.d - zun::months{1}).error(),
            zun::months_between(c.d, valid).error(),
            zun::months_between(valid, c.d).error(),
            zun::years_between(c.d, valid).error(),
            zun::years_between(valid, c.d).error(),
            zun::weekday(c.d).error(),
            zun::first_of_month(c.d).error(),
            zun::last_of_month(c.d).error(),
            zun::first_of_year(c.d).error(),
            zun::last_of_year(c.d).error(),
        };
        for (const std::error_code &ec : errors) {
            EXPECT_EQ(ec, c.expected);
            EXPECT_EQ(&ec.category(), &zun::category());
        }
        EXPECT_EQ(zun::months_between(c.d, other_none).error(), c.expected);
        EXPECT_EQ(zun::years_between(other_none, c.d).error(), zun::errc::no_month_13);
    }
}

}  // namespace
