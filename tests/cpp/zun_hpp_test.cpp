// The C++ layer zun.hpp: its conversions through std::chrono over a whole
// cycle and across its boundaries, its error codes against the statuses the
// C functions store, its reading and writing of date texts, and its dates
// written by a pattern against the shared table (formats.tsv).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

#include "fixture_table.hpp"
#include "zun.hpp"

namespace {

namespace chr = std::chrono;

constexpr std::int32_t INT32_LOW = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t INT32_HIGH = std::numeric_limits<std::int32_t>::max();

// Stated values of the calendar.
constexpr std::int32_t CYCLE_DAYS = 616894;
constexpr std::int32_t CYCLE_YEARS = 1689;
constexpr std::int32_t CYCLE_5_FIRST_JDN = 2255441;  // 1 February 1463
constexpr std::int32_t FIRST_JDN = -2036579229;      // day 1 of cycle -3300
constexpr std::int32_t LAST_JDN = 2035538064;        // last day of cycle 3300

static_assert(std::is_aggregate_v<zun::date>);
static_assert(std::is_trivially_copyable_v<zun::date>);
static_assert(sizeof(zun::date) == 4 * sizeof(std::int32_t));
static_assert(std::is_error_code_enum_v<zun::errc>);
// The calendar's order: cycle, then year, month, day.
static_assert(zun::date{4, 1689, 13, 30} < zun::date{5, 1, 1, 1});
static_assert(zun::date{5, 1, 12, 30} < zun::date{5, 1, 13, 1});
static_assert(zun::date{-1, 1689, 1, 1} < zun::date{0, 1, 1, 1});
static_assert(zun::date{5, 540, 1, 1} == zun::date{.cycle = 5, .year = 540, .month = 1, .day = 1});

chr::sys_days civil(int y, unsigned m, unsigned d) {
    return chr::sys_days{chr::year{y} / chr::month{m} / chr::day{d}};
}

// The day after d, from the month lengths and year kinds alone.
zun::date successor(const zun::date &d) {
    if (d.day < zun::month_length(d).value()) return {d.cycle, d.year, d.month, d.day + 1};
    const std::int32_t months = zun::is_long_year(d.year) ? 13 : 12;
    if (d.month < months) return {d.cycle, d.year, d.month + 1, 1};
    if (d.year < CYCLE_YEARS) return {d.cycle, d.year + 1, 1, 1};
    return {d.cycle + 1, 1, 1, 1};
}

// Every day of cycle 5, with the end of cycle 4 before it and the start of
// cycle 6 after it: each next day is the true successor, sys_days and the JDN
// advance by one with it, and every conversion goes there and back.
TEST(ZunHppChrono, EveryDayOfACycleAndAcrossItsBoundaries) {
    constexpr std::int32_t margin = 400;  // more than a year on either side
    const chr::sys_days first = civil(1463, 2, 1);
    ASSERT_EQ(zun::from_sys_days(first).value(), (zun::date{5, 1, 1, 1}));
    ASSERT_EQ(zun::from_sys_days(first + chr::days{CYCLE_DAYS}).value(), (zun::date{6, 1, 1, 1}));

    zun::date previous = zun::from_sys_days(first - chr::days{margin + 1}).value();
    ASSERT_EQ(previous.cycle, 4);
    std::int32_t steps = 0;
    for (std::int32_t offset = -margin; offset < CYCLE_DAYS + margin; ++offset) {
        const chr::sys_days day = first + chr::days{offset};
        const zun::result<zun::date> d = zun::from_sys_days(day);
        ASSERT_TRUE(d);
        ASSERT_EQ(*d, successor(previous)) << "after " << previous;
        ASSERT_LT(previous, *d);
        ASSERT_EQ(zun::to_sys_days(*d).value(), day) << *d;
        ASSERT_EQ(zun::to_jdn(*d).value(), CYCLE_5_FIRST_JDN + offset) << *d;
        ASSERT_EQ(zun::to_year_month_day(*d).value(), chr::year_month_day{day}) << *d;
        ASSERT_EQ(zun::parse(zun::to_string(*d)).value(), *d);
        if (d->cycle == 5) ++steps;
        previous = *d;
    }
    EXPECT_EQ(steps, CYCLE_DAYS);
    EXPECT_EQ(previous.cycle, 6);
}

// Stated days: the unix epoch, the two anchors of the calendar, and JDN 0.
TEST(ZunHppChrono, StatedDays) {
    struct Case {
        zun::date date;
        std::int32_t jdn;
        chr::year_month_day ce;
    };
    const Case cases[] = {
        {{5, 1, 1, 1}, CYCLE_5_FIRST_JDN, chr::year{1463} / 2 / 1},
        {{5, 540, 1, 1}, 2451934, chr::year{2001} / 1 / 24},
        {{1, 582, 12, 20}, 0, chr::year{-4713} / 11 / 24},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(zun::to_jdn(c.date).value(), c.jdn) << c.date;
        EXPECT_EQ(zun::from_jdn(c.jdn), c.date);
        EXPECT_EQ(zun::to_year_month_day(c.date).value(), c.ce) << c.date;
        EXPECT_EQ(zun::to_sys_days(c.date).value(), chr::sys_days{c.ce}) << c.date;
    }
    EXPECT_EQ(zun::from_sys_days(chr::sys_days{}).and_then(zun::to_jdn).value(),
              zun::unix_epoch_jdn);
    EXPECT_EQ(zun::unix_epoch_jdn, 2440588);
}

// The ends of what each conversion accepts.
TEST(ZunHppChrono, RangeEnds) {
    // Cycles -3300 to 3300 convert both ways; one day beyond, to_jdn refuses.
    EXPECT_EQ(zun::to_jdn({-3300, 1, 1, 1}).value(), FIRST_JDN);
    EXPECT_EQ(zun::to_jdn({3300, 1689, 13, 29}).value(), LAST_JDN);
    for (const std::int32_t jdn : {FIRST_JDN, LAST_JDN}) {
        EXPECT_EQ(zun::to_jdn(zun::from_jdn(jdn)).value(), jdn);
    }
    for (const std::int32_t jdn : {FIRST_JDN - 1, LAST_JDN + 1, INT32_LOW, INT32_HIGH}) {
        const zun::date d = zun::from_jdn(jdn);  // the true date, outside the cycles to_jdn accepts
        EXPECT_EQ(zun::to_jdn(d).error(), zun::errc::cycle_range) << d;
        EXPECT_EQ(zun::to_sys_days(d).error(), zun::errc::cycle_range) << d;
    }
    EXPECT_EQ(zun::from_jdn(INT32_LOW).cycle, -3480);
    EXPECT_EQ(zun::from_jdn(INT32_HIGH).cycle, 3482);

    // sys_days whose JDN fits in 32 bits give from_jdn's date; beyond, cycle_range.
    const auto at = [](std::int64_t count) { return chr::sys_days{chr::days{count}}; };
    const std::int64_t lowest = std::int64_t{INT32_LOW} - zun::unix_epoch_jdn;
    const std::int64_t highest = std::int64_t{INT32_HIGH} - zun::unix_epoch_jdn;
    EXPECT_EQ(zun::from_sys_days(at(lowest)).value(), zun::from_jdn(INT32_LOW));
    EXPECT_EQ(zun::from_sys_days(at(highest)).value(), zun::from_jdn(INT32_HIGH));
    for (const std::int64_t count :
         {lowest - 1, highest + 1, std::numeric_limits<std::int64_t>::min(),
          std::numeric_limits<std::int64_t>::max()}) {
        EXPECT_EQ(zun::from_sys_days(at(count)).error(), zun::errc::cycle_range) << count;
    }

    // Gregorian dates from 1 March -4800 to 31 December 32767.
    const chr::sys_days first_ce = civil(-4800, 3, 1);
    const chr::sys_days last_ce = civil(32767, 12, 31);
    EXPECT_EQ(zun::from_sys_days(first_ce).and_then(zun::to_jdn).value(), -32044);
    EXPECT_EQ(zun::from_sys_days(first_ce).and_then(zun::to_year_month_day).value(),
              chr::year_month_day{first_ce});
    EXPECT_EQ(zun::from_sys_days(last_ce).and_then(zun::to_year_month_day).value(),
              chr::year_month_day{last_ce});
    for (const chr::sys_days day : {first_ce - chr::days{1}, last_ce + chr::days{1}}) {
        EXPECT_EQ(zun::from_sys_days(day).and_then(zun::to_year_month_day).error(),
                  zun::errc::ce_range);
    }
}

// ---------------------------------------------------------------------------
// Errors

TEST(ZunHppErrors, CodesAndMessages) {
    struct Code {
        zun::errc code;
        int value;
    };
    const Code codes[] = {{zun::errc::year_range, 1},
                          {zun::errc::month_range, 2},
                          {zun::errc::no_month_13, 3},
                          {zun::errc::day_range, 4},
                          {zun::errc::cycle_range, 6},
                          {zun::errc::day_of_cycle_range, 8},
                          {zun::errc::empty_text, 9},
                          {zun::errc::separator_count, 10},
                          {zun::errc::ce_range, 12},
                          {zun::errc::pattern_directive, 101},
                          {zun::errc::pattern_lone_percent, 102},
                          {zun::errc::pattern_length, 103},
                          {zun::errc::text_form, 104},
                          {zun::errc::text_mismatch, 105},
                          {zun::errc::pattern_incomplete, 106},
                          {zun::errc::field_conflict, 107}};
    std::set<std::string> messages;
    for (const Code &c : codes) {
        const std::error_code ec = c.code;
        EXPECT_TRUE(ec);
        EXPECT_EQ(ec.value(), c.value);
        EXPECT_EQ(ec, c.code);
        EXPECT_EQ(&ec.category(), &zun::category());
        EXPECT_STREQ(ec.category().name(), "zun");
        EXPECT_FALSE(ec.message().empty());
        EXPECT_EQ(ec.message(), zun::describe(c.code));
        EXPECT_NE(ec.message(), zun::category().message(5)) << c.value;  // not the unknown text
        messages.insert(ec.message());
        EXPECT_NE(std::error_code{}, c.code);
        EXPECT_NE(ec, std::error_code(c.value, std::generic_category()));
    }
    EXPECT_EQ(messages.size(), std::size(codes));
    EXPECT_EQ(zun::category().message(0), "no error");
    for (const int unused : {5, 7, 11, 13, 100, 108, -1}) {
        EXPECT_EQ(zun::category().message(unused), "unknown zun error") << unused;
    }
    EXPECT_FALSE(std::error_code{});  // success is the empty code
    EXPECT_EQ(zun::make_error_code(zun::errc::day_range), zun::errc::day_range);
    EXPECT_NE(zun::make_error_code(zun::errc::day_range), zun::errc::year_range);
}

// What one call gives, through zun.hpp and through the C function on the same input.
struct Outcome {
    std::string call;
    zun::errc expected;
    std::int32_t c_valid;
    std::int32_t c_error;
    std::error_code got;
};

Outcome jdn_outcome(const zun::date &d, zun::errc expected) {
    zdate rec{d.cycle, d.year, d.month, d.day, 0, 0, 0, 0};
    zdate_to_jdn(&rec);
    return {"to_jdn " + zun::to_string(d), expected, rec.valid, rec.error, zun::to_jdn(d).error()};
}

Outcome ce_outcome(const zun::date &d, zun::errc expected) {
    zdate rec{d.cycle, d.year, d.month, d.day, 0, 0, 0, 0};
    std::int32_t y = 0, m = 0, dd = 0;
    zdate_to_ce_date(&rec, &y, &m, &dd);
    return {"to_year_month_day " + zun::to_string(d), expected, rec.valid, rec.error,
            zun::to_year_month_day(d).error()};
}

Outcome month_outcome(const zun::date &d, zun::errc expected) {
    zdate rec{d.cycle, d.year, d.month, d.day, 0, 0, 0, 0};
    const std::int32_t length = zmonth_length(&rec);
    return {"month_length " + zun::to_string(d), expected, length != 0, rec.error,
            zun::month_length(d).error()};
}

Outcome text_outcome(const char *text, zun::errc expected) {
    zdate rec{};
    zdate_str_to_zdate(text, &rec);
    return {std::string("parse \"") + text + '"', expected, rec.valid, rec.error,
            zun::parse(text).error()};
}

// Each code comes out where the C function stores that status.
TEST(ZunHppErrors, EachCodeWhereTheCFunctionGivesIt) {
    const Outcome outcomes[] = {
        jdn_outcome({0, 0, 1, 1}, zun::errc::year_range),
        jdn_outcome({0, 1690, 1, 1}, zun::errc::year_range),
        jdn_outcome({0, 1, 14, 1}, zun::errc::month_range),
        jdn_outcome({0, 1, 0, 1}, zun::errc::month_range),
        jdn_outcome({0, 1, 13, 1}, zun::errc::no_month_13),
        jdn_outcome({0, 1, 1, 30}, zun::errc::day_range),
        jdn_outcome({0, 540, 1, 0}, zun::errc::day_range),
        jdn_outcome({3301, 1, 1, 1}, zun::errc::cycle_range),
        jdn_outcome({-3301, 1, 1, 1}, zun::errc::cycle_range),
        jdn_outcome({9999, 0, 14, 1}, zun::errc::cycle_range),  // the cycle is judged first
        ce_outcome({0, 1, 1, 1}, zun::errc::ce_range),
        ce_outcome({3301, 1, 1, 1}, zun::errc::cycle_range),
        ce_outcome({5, 540, 1, 31}, zun::errc::day_range),
        month_outcome({0, 0, 1, 1}, zun::errc::year_range),
        month_outcome({0, 1, 14, 1}, zun::errc::month_range),
        month_outcome({0, 1, 13, 1}, zun::errc::no_month_13),
        text_outcome("", zun::errc::empty_text),
        text_outcome("540", zun::errc::separator_count),
        text_outcome("1-2-3-4-5-6", zun::errc::separator_count),
        text_outcome("540-1-31", zun::errc::day_range),
        text_outcome("4294967836-1-1", zun::errc::year_range),
    };
    std::set<zun::errc> seen;
    for (const Outcome &o : outcomes) {
        EXPECT_EQ(o.c_valid, 0) << o.call;
        EXPECT_EQ(o.c_error, static_cast<int>(o.expected)) << o.call;
        EXPECT_EQ(o.got, o.expected) << o.call;
        EXPECT_EQ(o.got, zun::make_error_code(static_cast<zun::errc>(o.c_error))) << o.call;
        seen.insert(o.expected);
    }
    // Every code but day_of_cycle_range, which no exported function stores.
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_EQ(seen.count(zun::errc::day_of_cycle_range), 0u);
}

// value() of an error throws, as std::expected's does, and names the status.
TEST(ZunHppErrors, ValueOfAnErrorThrows) {
    const zun::result<std::int32_t> refused = zun::to_jdn({5, 540, 1, 31});
    try {
        static_cast<void>(refused.value());
        ADD_FAILURE() << "value() of an error returned";
    } catch (const zun::bad_result_access &e) {
        EXPECT_EQ(e.error(), zun::errc::day_range);
        EXPECT_STREQ(e.what(),
                     "zun::result holds an error: day out of range for the month (ERR_DAY_RANGE)");
    }
    EXPECT_THROW(static_cast<void>(zun::to_jdn({5, 540, 1, 31}).value()), zun::bad_result_access);
    zun::result<std::int32_t> mutable_refused = refused;
    EXPECT_THROW(static_cast<void>(mutable_refused.value()), std::exception);
}

// ---------------------------------------------------------------------------
// The result type

TEST(ZunHppResult, ValueOrError) {
    const zun::result<std::int32_t> good = 7;
    EXPECT_TRUE(good.has_value());
    EXPECT_TRUE(good);
    EXPECT_EQ(good.value(), 7);
    EXPECT_EQ(*good, 7);
    EXPECT_EQ(good.value_or(1), 7);
    EXPECT_FALSE(good.error());

    const zun::result<std::int32_t> bad = zun::errc::day_range;
    EXPECT_FALSE(bad.has_value());
    EXPECT_FALSE(bad);
    EXPECT_EQ(bad.error(), zun::errc::day_range);
    EXPECT_EQ(bad.value_or(1), 1);
    EXPECT_EQ(*bad, 0);  // value-initialised, never indeterminate

    // Made with no argument, a value-initialised value, as std::expected is.
    static_assert(std::is_nothrow_default_constructible_v<zun::result<zun::date>>);
    const zun::result<zun::date> made;
    EXPECT_TRUE(made.has_value());
    EXPECT_EQ(made.value(), zun::date{});
    EXPECT_FALSE(made.error());

    // Chaining passes the first error on, as std::expected does.
    EXPECT_EQ(zun::parse("5-540-1-1").and_then(zun::to_jdn).value(), 2451934);
    EXPECT_EQ(zun::parse("5-540-1-31").and_then(zun::to_jdn).error(), zun::errc::day_range);
    EXPECT_EQ(zun::parse("").and_then(zun::to_sys_days).error(), zun::errc::empty_text);
    EXPECT_EQ(zun::to_jdn({5, 540, 1, 1}).transform([](std::int32_t j) { return j + 1; }).value(),
              2451935);
    EXPECT_EQ(bad.transform([](std::int32_t j) { return j + 1; }).error(), zun::errc::day_range);
}

TEST(ZunHppResult, MonthLengthAndYearKind) {
    EXPECT_EQ(zun::month_length({5, 540, 1, 1}).value(), 30);  // 540 is divisible by 9
    EXPECT_EQ(zun::month_length({5, 3, 1, 1}).value(), 31);    // 3 by 3, not by 9
    EXPECT_EQ(zun::month_length({5, 2, 1, 1}).value(), 28);    // digit sum 2
    EXPECT_EQ(zun::month_length({5, 1, 1, 1}).value(), 29);    // a short year
    EXPECT_EQ(zun::month_length({5, 1, 2, 1}).value(), 30);
    EXPECT_EQ(zun::month_length({-99999, 540, 1, -7}).value(), 30);  // cycle and day play no part
    // A plain bool, so that `if (zun::is_long_year(y))` asks the question.
    static_assert(std::is_same_v<decltype(zun::is_long_year(1)), bool>);
    static_assert(std::is_same_v<decltype(zun::from_jdn(0)), zun::date>);
    EXPECT_TRUE(zun::is_long_year(540));
    EXPECT_TRUE(zun::is_long_year(1689));
    EXPECT_FALSE(zun::is_long_year(1));
    // Years outside the cycle are not long, as the C function answers.
    for (const std::int32_t year : {0, -1, 1690, INT32_LOW, INT32_HIGH}) {
        EXPECT_EQ(is_long_zun_year(year), 0) << year;
        EXPECT_FALSE(zun::is_long_year(year)) << year;
    }
}

// ---------------------------------------------------------------------------
// Text

// Every text reads as the C function reads std::string(text).c_str(), and as stated.
TEST(ZunHppText, ParseAgreesWithTheCFunction) {
    struct Case {
        std::string text;
        zun::date date;   // when valid
        zun::errc error;  // else
        bool valid;
    };
    const auto ok = [](std::string text, zun::date d) {
        return Case{std::move(text), d, {}, true};
    };
    const auto no = [](std::string text, zun::errc e) {
        return Case{std::move(text), {}, e, false};
    };
    const std::string spaces_to_127(
        127 - 9, ' ');  // with "5-540-1-1": 127 bytes, the longest copied to the stack
    const std::vector<Case> cases = {
        ok("5-540-1-1", {5, 540, 1, 1}),
        ok("540-1-1", {5, 540, 1, 1}),
        ok("-5-540-1-1", {-5, 540, 1, 1}),
        ok(" +5 - 540-\t1-1x", {5, 540, 1, 1}),
        ok("5-540-13-29", {5, 540, 13, 29}),
        ok("-4294967301-540-1-1", {INT32_LOW, 540, 1, 1}),  // saturates; to_jdn refuses the cycle
        no("", zun::errc::empty_text),
        no("540", zun::errc::separator_count),
        no("-5-540-1-1-1", zun::errc::separator_count),
        no("540-1-31", zun::errc::day_range),
        no("1-13-1", zun::errc::no_month_13),
        no("540-14-1", zun::errc::month_range),
        no("0-1-1", zun::errc::year_range),
        no("4294967836-1-1", zun::errc::year_range),
        // A NUL ends the text, as it ends a C text.
        ok(std::string("5-540-1-1\0-7-7", 14), {5, 540, 1, 1}),
        no(std::string("\0"
                       "5-540-1-1",
                       10),
           zun::errc::empty_text),
        no(std::string("540-1\0-1", 8), zun::errc::separator_count),
        // Long texts, on either side of the stack copy's size.
        ok(spaces_to_127 + "5-540-1-1", {5, 540, 1, 1}),
        ok(spaces_to_127 + " 5-540-1-1", {5, 540, 1, 1}),
        ok(std::string(5000, '0') + "5-540-1-1", {5, 540, 1, 1}),
        ok(std::string(1000, ' ') + "5-540-1-2" + '\0' + "-1", {5, 540, 1, 2}),
        no(std::string(1000, '-'), zun::errc::separator_count),
        no(std::string(1000, ' '), zun::errc::separator_count),
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\" of " + std::to_string(c.text.size()) + " bytes");
        zdate rec{};
        zdate_str_to_zdate(c.text.c_str(), &rec);
        const zun::result<zun::date> got = zun::parse(c.text);
        // The three overloads read the same text the same way.
        const zun::result<zun::date> of_view = zun::parse(std::string_view(c.text));
        const zun::result<zun::date> of_c_text = zun::parse(c.text.c_str());
        ASSERT_EQ(of_view.has_value(), got.has_value());
        ASSERT_EQ(of_c_text.has_value(), got.has_value());
        if (got) {
            EXPECT_EQ(*of_view, *got);
            EXPECT_EQ(*of_c_text, *got);
        } else {
            EXPECT_EQ(of_view.error(), got.error());
            EXPECT_EQ(of_c_text.error(), got.error());
        }
        ASSERT_EQ(got.has_value(), rec.valid == 1);
        ASSERT_EQ(got.has_value(), c.valid);
        if (c.valid) {
            EXPECT_EQ(*got, (zun::date{rec.cycle, rec.year, rec.month, rec.day}));
            EXPECT_EQ(*got, c.date);
        } else {
            EXPECT_EQ(got.error().value(), rec.error);
            EXPECT_EQ(got.error(), c.error);
        }
    }
}

// A view is read up to its end and no further, whatever follows it in memory.
TEST(ZunHppText, ParseReadsOnlyTheView) {
    const char digits[] = {'5', '-', '5', '4', '0', '-', '1', '-', '1', '2', '3'};  // no NUL
    EXPECT_EQ(zun::parse(std::string_view(digits, 9)).value(), (zun::date{5, 540, 1, 1}));
    EXPECT_EQ(zun::parse(std::string_view(digits, 10)).value(), (zun::date{5, 540, 1, 12}));
    EXPECT_EQ(zun::parse(std::string_view(digits, 5)).error(), zun::errc::separator_count);
    EXPECT_EQ(zun::parse(std::string_view()).error(), zun::errc::empty_text);
    EXPECT_EQ(zun::parse(static_cast<const char *>(nullptr)).error(), zun::errc::empty_text);
    const std::string padded = std::string(300, ' ') + "5-540-1-1999";
    EXPECT_EQ(zun::parse(std::string_view(padded).substr(0, 309)).value(),
              (zun::date{5, 540, 1, 1}));
}

TEST(ZunHppText, WritesWhatParseReads) {
    EXPECT_EQ(zun::to_string({5, 540, 1, 1}), "5-540-1-1");
    EXPECT_EQ(zun::to_string({-5, 540, 1, 1}), "-5-540-1-1");
    const zun::date extreme{INT32_LOW, INT32_HIGH, INT32_LOW, INT32_LOW};
    EXPECT_EQ(zun::to_string(extreme), "-2147483648-2147483647--2147483648--2147483648");
    for (const zun::date d : {zun::date{-5, 540, 1, 1}, zun::date{INT32_LOW, 1, 1, 1},
                              zun::date{INT32_HIGH, 1689, 13, 29}, zun::date{0, 1, 1, 1}}) {
        EXPECT_EQ(zun::parse(zun::to_string(d)).value(), d);
    }

    // Decimal whatever the stream's flags; the width applies to the whole text.
    std::ostringstream out;
    out << std::hex << std::showpos << std::uppercase << std::setfill('*') << std::setw(12)
        << zun::date{5, 540, 1, 1} << '|' << zun::date{-5, 540, 1, 1};
    EXPECT_EQ(out.str(), "***5-540-1-1|-5-540-1-1");
}

// ---------------------------------------------------------------------------
// Text by a pattern

// Each row of the shared table: the text, or the error its status names.
TEST(ZunHppFormat, TheSharedTable) {
    std::map<std::string, int> codes;
#define ZUN_TEST_CODE_(value, name, message) codes[#name] = (value);
    ZUN_STATUS_LIST(ZUN_TEST_CODE_)
    ZUN_FORMAT_ERROR_LIST(ZUN_TEST_CODE_)
#undef ZUN_TEST_CODE_
    const std::vector<zun_fixture::Row> rows = zun_fixture::read_table(ZUN_FORMATS_FILE);
    ASSERT_FALSE(rows.empty());
    for (const zun_fixture::Row &row : rows) {
        SCOPED_TRACE("formats.tsv line " + std::to_string(row.line));
        const zun::date d{static_cast<std::int32_t>(row.number("cycle")),
                          static_cast<std::int32_t>(row.number("year")),
                          static_cast<std::int32_t>(row.number("month")),
                          static_cast<std::int32_t>(row.number("day"))};
        const zun::result<std::string> got =
            zun::format(d, zun_fixture::json_string(row["pattern"]));
        if (row["status"] == "ERR_NONE") {
            EXPECT_EQ(got.value_or("(refused)"), zun_fixture::json_string(row["text"]));
        } else {
            EXPECT_EQ(got.error(), static_cast<zun::errc>(codes.at(row["status"])));
        }
    }
}

// The pattern is the view up to its first NUL, never read past its end;
// beyond 256 bytes it is too long, wherever the view ends.
TEST(ZunHppFormat, ThePatternIsTheView) {
    const zun::date d{5, 540, 1, 1};
    EXPECT_EQ(zun::format(d, std::string_view("%Y%q").substr(0, 2)).value(), "540");
    EXPECT_EQ(zun::format(d, std::string_view("%B\0%q", 5)).value(), "Astarte");
    EXPECT_EQ(zun::format(d, std::string(256, 'x')).value(), std::string(256, 'x'));
    EXPECT_EQ(zun::format(d, std::string(257, 'x')).error(), zun::errc::pattern_length);
    EXPECT_EQ(zun::format(d, std::string(100000, 'x')).error(), zun::errc::pattern_length);
    EXPECT_EQ(zun::format(d, "").value(), "");
    // A date that is none is refused as to_jdn refuses it.
    EXPECT_EQ(zun::format({5, 540, 1, 31}, "%Y").error(), zun::to_jdn({5, 540, 1, 31}).error());
}

// ---------------------------------------------------------------------------
// Text read by a pattern

// Each row of the shared table of texts read by a pattern: the date, or the
// error its status names and the message every host gives.
TEST(ZunHppParse, TheSharedTable) {
    std::map<std::string, int> codes;
#define ZUN_TEST_CODE_(value, name, message) codes[#name] = (value);
    ZUN_STATUS_LIST(ZUN_TEST_CODE_)
    ZUN_FORMAT_ERROR_LIST(ZUN_TEST_CODE_)
#undef ZUN_TEST_CODE_
    const std::vector<zun_fixture::Row> rows = zun_fixture::read_table(ZUN_PARSES_FILE);
    ASSERT_FALSE(rows.empty());
    for (const zun_fixture::Row &row : rows) {
        SCOPED_TRACE("parses.tsv line " + std::to_string(row.line));
        const std::string text = zun_fixture::json_string(row["text"]);
        const std::string pattern = zun_fixture::json_string(row["pattern"]);
        const zun::result<zun::date> got = zun::parse(text, pattern);
        EXPECT_EQ(zun::parse_message(text, pattern), zun_fixture::json_string(row["message"]));
        if (row["status"] == "ERR_NONE") {
            const zun::date expected{static_cast<std::int32_t>(row.number("cycle")),
                                     static_cast<std::int32_t>(row.number("year")),
                                     static_cast<std::int32_t>(row.number("month")),
                                     static_cast<std::int32_t>(row.number("day"))};
            EXPECT_EQ(got.value_or(zun::date{}), expected);
        } else {
            EXPECT_EQ(got.error(), static_cast<zun::errc>(codes.at(row["status"])));
        }
    }
}

// %i reads the Gregorian date that std::chrono names for the same day (years
// 0 to 9997, four digits), and
// a date written by a pattern reads back as itself.
TEST(ZunHppParse, GregorianDatesAndTheWayBack) {
    using namespace std::chrono;
    for (int serial = -719000; serial <= 2932000; serial += 997) {
        const sys_days day{days{serial}};
        const year_month_day ymd{day};
        char iso[32];
        std::snprintf(iso, sizeof iso, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                      static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
        const zun::result<zun::date> read = zun::parse(iso, "%i");
        ASSERT_TRUE(read.has_value()) << iso;
        EXPECT_EQ(zun::to_sys_days(*read).value(), day) << iso;
        for (const char *pattern : {"%A %-d %B %Y, cycle %K", "%K/%Y/%j", "%a %e %b %Y %u %L (%K)"}) {
            const std::string text = zun::format(*read, pattern).value();
            EXPECT_EQ(zun::parse(text, pattern).value_or(zun::date{}), *read) << text;
        }
    }
    EXPECT_EQ(zun::describe_pattern("%Y-%m-%d %H"), "unknown directive %H at byte 9");
    EXPECT_EQ(zun::describe_pattern("%Y"), "");
    EXPECT_EQ(zun::format({5, 540, 1, 1}, "%a %e %b").value(), "Wed  1 Ast");
}

}  // namespace
