// Calendar arithmetic: days, months and years added, whole months and years
// between dates, and the header's helpers on them.
#include "arithmetic.hpp"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "day_number.hpp"
#include "test_support.hpp"
#include "zun.h"

namespace {

namespace engine = zun::engine;

// The conversion's result is not looked at: a date that no rule allows comes back as a refused
// record, with valid 0 and its code in error. Dates used as expected values must therefore be
// valid ones.
zdate date_of(std::int32_t cycle, std::int32_t year, std::int32_t month, std::int32_t day) {
    zdate d = record_of(cycle, year, month, day);
    engine::zdate_to_jdn(&d);
    return d;
}

zdate day_of_jdn(std::int32_t jdn) {
    zdate d = sentinel_record();
    d.jdn = jdn;
    engine::jdn_to_zdate(&d);
    return d;
}

// The walks below change only cycle, year, month and day, so jdn and the other derived fields of a
// walked record still belong to the date it started from. Comparing whole records would fail for
// that reason alone.
bool same_date(const zdate &a, const zdate &b) {
    return a.cycle == b.cycle && a.year == b.year && a.month == b.month && a.day == b.day;
}

// The months of a year, counted here from is_long_zun_year alone.
std::int32_t months_of(std::int32_t year) { return is_long_zun_year(year) != 0 ? 13 : 12; }

// One month on or back, walked along the calendar, the day kept as it is.
void step_month(zdate *d, std::int32_t by) {
    // Only the sign of by counts: the walks pass their whole count n here and rely on one call
    // moving one month.
    if (by > 0) {
        if (++d->month > months_of(d->year)) {
            d->month = 1;
            // Cycles are counted straight through 0, which is why the line from -3300 to 3300
            // holds 6601 of them.
            if (++d->year > ZUN_CYCLE_YEARS) d->year = 1, ++d->cycle;
        }
    } else if (--d->month < 1) {
        if (--d->year < 1) d->year = ZUN_CYCLE_YEARS, --d->cycle;
        // The year has to be stepped back first, since the new month is the last of the earlier
        // year: from month 1 of year 4 the walk goes to month 13 of year 3, a long year, though
        // year 4 has only 12.
        d->month = months_of(d->year);
    }
}

// The day kept, or the month's last day when it has fewer: 2 when moved.
std::int32_t fit_day(zdate *d) {
    // zmonth_length writes error in the record it is given, so it gets a copy and the walked
    // record keeps its own status fields. It does not judge the cycle, so a walk that has left the
    // cycles is fitted all the same.
    zdate probe = *d;
    const std::int32_t length = zmonth_length(&probe);
    if (d->day <= length) return 1;
    d->day = length;
    return 2;
}

// n months added by walking them one by one.
std::int32_t walked_months(zdate d, std::int32_t n, zdate *out) {
    // The day is fitted once, after the last step, not at each month passed. Two months from
    // 5-540-2-30 lead through month 3 of 29 days to 5-540-4-30; fitting on the way would wrongly
    // give day 29. With n of 0 no step is taken.
    for (std::int32_t i = 0; i != n; i += n > 0 ? 1 : -1) step_month(&d, n);
    const std::int32_t result = fit_day(&d);
    *out = d;
    return result;
}

// n years added by walking them one by one, month 13 kept where it exists.
std::int32_t walked_years(zdate d, std::int32_t n, zdate *out) {
    for (std::int32_t i = 0; i != n; i += n > 0 ? 1 : -1) {
        // The month stays as it is while the years go by, so month 13 of year 3 plus three years
        // is still month 13 in year 6, although years 4 and 5 have none.
        d.year += n > 0 ? 1 : -1;
        if (d.year > ZUN_CYCLE_YEARS) d.year = 1, ++d.cycle;
        if (d.year < 1) d.year = ZUN_CYCLE_YEARS, --d.cycle;
    }
    std::int32_t result = 1;
    // The month must be cut before the day is fitted: for month 13 of a short year zmonth_length
    // yields 0, and fit_day would set the day to 0. Month 12 has 30 days and month 13 has 29, so a
    // cut month never shortens the day as well.
    if (d.month > months_of(d.year)) d.month = months_of(d.year), result = 2;
    if (fit_day(&d) == 2) result = 2;
    *out = d;
    return result;
}

// Runs an in-place operation on a copy, so that the caller's date remains for the walk and the
// messages. The record is handed out after a refusal too.
template <typename Add>
std::int32_t added(Add add, zdate d, std::int32_t n, zdate *out) {
    const std::int32_t result = add(&d, n);
    *out = d;
    return result;
}

// Values worked out by hand from the rules: year 1 is short (month 1 of 29
// days), year 2 has digit sum 2 (month 1 of 28), year 3 is divisible by 3
// (31), year 540 by 9 (30), year 541 short, year 1689 divisible by 3 only.
struct Case {
    const char *what;
    // Each operation yields 1 for a date reached as asked, 2 when the month or day had to be cut
    // back to one that exists, and 0 when it refuses.
    std::int32_t (*op)(zdate *, std::int32_t);
    zdate from;
    std::int32_t n;
    zdate to;
    std::int32_t result;
};
const Case STATED[] = {
    {"the month after the last of a cycle", engine::zdate_add_months, date_of(4, 1689, 13, 29), 1,
     date_of(5, 1, 1, 29), 1},
    {"back over the cycle's end", engine::zdate_add_months, date_of(5, 1, 1, 29), -1,
     date_of(4, 1689, 13, 29), 1},
    {"a long first month into a short one", engine::zdate_add_years, date_of(5, 540, 1, 30), 1,
     date_of(5, 541, 1, 29), 2},
    {"month 13 into a short year", engine::zdate_add_years, date_of(5, 3, 13, 29), 1,
     date_of(5, 4, 12, 29), 2},
    {"day 29 into a first month of 28", engine::zdate_add_years, date_of(5, 1, 1, 29), 1,
     date_of(5, 2, 1, 28), 2},
    {"a first month of 28 into one of 29", engine::zdate_add_years, date_of(5, 2, 1, 28), -1,
     date_of(5, 1, 1, 28), 1},
    {"month 13 of a long year into another", engine::zdate_add_years, date_of(5, 3, 13, 29), 3,
     date_of(5, 6, 13, 29), 1},
    {"a first month of 31 into month 2", engine::zdate_add_months, date_of(5, 3, 1, 31), 1,
     date_of(5, 3, 2, 30), 2},
    {"a whole cycle of months", engine::zdate_add_months, date_of(5, 540, 1, 1), 20890,
     date_of(6, 540, 1, 1), 1},
    {"a whole cycle of years", engine::zdate_add_years, date_of(5, 540, 1, 1), -1689,
     date_of(4, 540, 1, 1), 1},
    {"no months", engine::zdate_add_months, date_of(5, 540, 1, 30), 0, date_of(5, 540, 1, 30), 1},
    {"a day", engine::zdate_add_days, date_of(5, 540, 1, 30), 1, date_of(5, 540, 2, 1), 1},
    {"to the last day of the line", engine::zdate_add_days, date_of(3300, 1689, 13, 1), 28,
     date_of(3300, 1689, 13, 29), 1},
};

// The expected dates went through date_of, so their derived fields come from a conversion of the
// target date itself and not from the addition under test.
TEST(Arithmetic, StatedValues) {
    for (const Case &c : STATED) {
        zdate got{};
        const std::int32_t result = added(c.op, c.from, c.n, &got);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(got, c.to) << c.what;
    }
}

TEST(Arithmetic, RefusesAnInputAsTheConversionDoesAndKeepsItsFields) {
    // In the order in which a date is judged, each input passes the earlier checks and fails the
    // next: a cycle too high, year 0, month 14, month 13 in the short year 1, and day 30 in its
    // first month of 29 days. The codes below pair with them by index.
    const zdate inputs[] = {record_of(3301, 1, 1, 1), record_of(5, 0, 1, 1), record_of(5, 1, 14, 1),
                            record_of(5, 1, 13, 1), record_of(5, 1, 1, 30)};
    const std::int32_t codes[] = {ERR_CYCLE_RANGE, ERR_YEAR_RANGE, ERR_MONTH_RANGE, ERR_NO_MONTH_13,
                                  ERR_DAY_RANGE};
    for (std::size_t i = 0; i < std::size(inputs); ++i) {
        for (auto op :
             {engine::zdate_add_days, engine::zdate_add_months, engine::zdate_add_years}) {
            EXPECT_TRUE(refuses([op](zdate *r) { return op(r, 1); }, inputs[i], codes[i]));
        }
    }
}

TEST(Arithmetic, RefusesADateBeyondTheCyclesAtEveryCount) {
    const zdate first = date_of(-3300, 1, 1, 1);
    const zdate last = date_of(3300, 1689, 13, 29);
    for (auto op : {engine::zdate_add_days, engine::zdate_add_months, engine::zdate_add_years}) {
        // One step of any unit is enough to leave the line from its first or last day, so these
        // two lines test the limits exactly.
        EXPECT_TRUE(refuses([op](zdate *r) { return op(r, -1); }, first, ERR_CYCLE_RANGE));
        EXPECT_TRUE(refuses([op](zdate *r) { return op(r, 1); }, last, ERR_CYCLE_RANGE));
        for (const std::int32_t n : {INT32_MIN, INT32_MAX, -100000000, 100000000}) {
            // A hundred million days stay on the line, as cycle 5 has about 2.03 thousand million
            // days on either side. As months they are over 4700 cycles, as years far more, so
            // those two operations must refuse the count.
            if (op == engine::zdate_add_days && (n == -100000000 || n == 100000000)) continue;
            EXPECT_TRUE(refuses([op, n](zdate *r) { return op(r, n); }, date_of(5, 540, 1, 1),
                                ERR_CYCLE_RANGE))
                << n;
        }
    }
    // The widest steps that stay on the line.
    zdate d = first;
    EXPECT_EQ(engine::zdate_add_days(&d, INT32_MAX), 1);  // no 32-bit count spans the line
    // ZUN_MIN_JDN is negative, so the sum fits in 32 bits. The line has 6601 * 616894 = 4072117294
    // days, so crossing it takes two additions, the second of 1924633646 days.
    EXPECT_EQ(d, day_of_jdn(ZUN_MIN_JDN + INT32_MAX));
    EXPECT_EQ(engine::zdate_add_days(&d, ZUN_MAX_JDN - d.jdn), 1);
    EXPECT_EQ(d, last);
    d = first;
    // The line has 6601 * 20890 = 137894890 months, and one fewer leads from its first month to
    // its last. Day 1 exists in every month, so nothing is cut and the result is 1.
    EXPECT_EQ(engine::zdate_add_months(&d, 6601 * 20890 - 1), 1);
    EXPECT_EQ(d, date_of(3300, 1689, 13, 1));
    d = last;
    // The way back ends in a year without a month 13: the month becomes 12 and the result 2, while
    // day 29 stays because month 12 has 30 days.
    EXPECT_EQ(engine::zdate_add_years(&d, -(6601 * 1689 - 1)), 2);  // year 1 of -3300 is short
    EXPECT_EQ(d, date_of(-3300, 1, 12, 29));
}

// Whole months and years between two dates, worked out by hand.
struct Span {
    zdate from, to;
    // Counts are signed and hold completed units only, rounded towards zero. A year is complete
    // when the month and day are reached, not when zdate_add_years would land there: 5-3-13-5 plus
    // one year is cut to 5-4-12-5, yet the span to 5-4-12-10 is 0 years.
    std::int32_t months, years;
};
// From 5-1-1-1 back to 4-1-1-2 is one day less than a cycle, which costs a whole month and a whole
// year: -20889 and -1688 instead of -20890 and -1689.
const Span SPANS[] = {
    {date_of(5, 540, 1, 30), date_of(5, 540, 2, 29), 0, 0},  // day 30 not reached
    {date_of(5, 540, 1, 30), date_of(5, 540, 2, 30), 1, 0},
    {date_of(5, 540, 2, 30), date_of(5, 540, 1, 30), -1, 0},
    {date_of(5, 540, 2, 29), date_of(5, 540, 1, 30), 0, 0},  // back past day 29
    {date_of(5, 3, 13, 5), date_of(5, 4, 12, 10), 12, 0},    // (12, 10) before (13, 5)
    {date_of(5, 3, 13, 5), date_of(5, 6, 13, 5), 37, 3},     // years 4 and 5 short, 6 long
    {date_of(4, 1, 1, 1), date_of(5, 1, 1, 1), 20890, 1689},
    {date_of(5, 1, 1, 1), date_of(4, 1, 1, 2), -20889, -1688},
    {date_of(-3300, 1, 1, 1), date_of(3300, 1689, 13, 29), 6601 * 20890 - 1, 6601 * 1689 - 1},
    {date_of(5, 540, 7, 7), date_of(5, 540, 7, 7), 0, 0},
};

TEST(Between, StatedSpans) {
    for (const Span &s : SPANS) {
        zdate from = sentinel_record(), to = sentinel_record();
        from = s.from, to = s.to;
        std::int32_t months = -1, years = -1;
        EXPECT_EQ(engine::zdate_months_between(&from, &to, &months), 1);
        EXPECT_EQ(engine::zdate_years_between(&from, &to, &years), 1);
        EXPECT_EQ(months, s.months) << s.from << " to " << s.to;
        EXPECT_EQ(years, s.years) << s.from << " to " << s.to;
        EXPECT_EQ(from, s.from);  // judged as zdate_to_jdn judges: the same fields
        EXPECT_EQ(to, s.to);
    }
}

TEST(Between, TheFailingRecordHoldsTheStatusAndTheCountIsNotWritten) {
    for (auto op : {engine::zdate_months_between, engine::zdate_years_between}) {
        zdate from = record_of(5, 1, 13, 1), to = date_of(5, 1, 1, 1);
        // An arbitrary value set beforehand, which both refusals must leave in place.
        std::int32_t count = 77;
        EXPECT_EQ(op(&from, &to, &count), 0);
        EXPECT_EQ(from.error, ERR_NO_MONTH_13);
        // to came valid from date_of, so this shows that the refusal of from is not recorded in
        // the other record.
        EXPECT_EQ(to.valid, 1);
        EXPECT_EQ(count, 77);
        from = date_of(5, 1, 1, 1), to = record_of(-3301, 1, 1, 1);
        EXPECT_EQ(op(&from, &to, &count), 0);
        EXPECT_EQ(to.error, ERR_CYCLE_RANGE);
        EXPECT_EQ(to.valid, 0);
        EXPECT_EQ(count, 77);
    }
}

// Every day of one cycle, and the first days of the next: a month and a year
// either way, against the walk, there and back, and the span between.
TEST(Arithmetic, EveryDayOfACycleAgainstTheWalk) {
    const std::int32_t first = date_of(5, 1, 1, 1).jdn;
    // The 400 extra days cover all of the next cycle's year 1, of 354 days, and run into year 2.
    // The first days of the range, stepped back, cross into cycle 4.
    for (std::int32_t jdn = first; jdn < first + ZUN_CYCLE_DAYS + 400; ++jdn) {
        const zdate d = day_of_jdn(jdn);
        zdate next{};
        ASSERT_EQ(added(engine::zdate_add_days, d, 1, &next), 1);
        ASSERT_EQ(next, day_of_jdn(jdn + 1));
        // Besides single steps, 13 and 12 are the month counts of a long and a short year, so
        // these steps cross the end of a year from most dates.
        for (const std::int32_t n : {1, -1, 13, -12}) {
            zdate got{}, walked{};
            const std::int32_t result = added(engine::zdate_add_months, d, n, &got);
            ASSERT_EQ(result, walked_months(d, n, &walked)) << d << " + " << n << " months";
            ASSERT_TRUE(same_date(got, walked)) << got << " walked " << walked;
            // The walk vouches only for the four calendar numbers; converting them afresh checks
            // the fields that the addition derived.
            ASSERT_EQ(got, date_of(got.cycle, got.year, got.month, got.day));
            std::int32_t months = 0;
            zdate from = d;
            engine::zdate_months_between(&from, &got, &months);
            if (result == 1) {
                zdate back{};
                // When the day was not cut, the starting month surely has it, so the opposite step
                // must return to the very same date.
                ASSERT_EQ(added(engine::zdate_add_months, got, -n, &back), 1);
                ASSERT_TRUE(same_date(back, d));
                ASSERT_EQ(months, n) << d << " to " << got;
            } else {
                // From 5-540-2-30 one month on gives 5-540-3-29: day 30 is not reached and 0
                // months are complete. From 5-540-4-30 one month back gives 5-540-3-29, which lies
                // beyond day 30 in that direction, so the month counts in full.
                ASSERT_EQ(months, n > 0 ? n - 1 : n);  // the day was cut short
            }
        }
        for (const std::int32_t n : {1, -1}) {
            zdate got{}, walked{};
            const std::int32_t result = added(engine::zdate_add_years, d, n, &got);
            ASSERT_EQ(result, walked_years(d, n, &walked)) << d << " + " << n << " years";
            ASSERT_TRUE(same_date(got, walked)) << got << " walked " << walked;
            std::int32_t years = 0;
            zdate from = d;
            engine::zdate_years_between(&from, &got, &years);
            // A step that was cut need not count as a year: 5-3-13-29 plus one year gives
            // 5-4-12-29, which is 0 whole years later.
            if (result == 1) {
                ASSERT_EQ(years, n);
            }
        }
    }
}

// Random dates across the line: longer walks, large counts as sums of
// smaller ones (on day 1, which no month cuts short), and the spans' signs.
TEST(Arithmetic, RandomDatesAgainstTheWalkAndThemselves) {
    // The fixed seed makes a failure repeatable with the same standard library.
    std::mt19937 random(20260);
    std::uniform_int_distribution<std::int32_t> jdns(ZUN_MIN_JDN, ZUN_MAX_JDN);
    std::uniform_int_distribution<std::int32_t> small(-60, 60);
    // The sum of two such counts stays within ten million and cannot overflow. As years, even one
    // of them can span 2960 cycles, so many of the additions below leave the line and are refused.
    std::uniform_int_distribution<std::int32_t> large(-5000000, 5000000);
    for (int i = 0; i < 20000; ++i) {
        const zdate d = day_of_jdn(jdns(random));
        const std::int32_t n = small(random);
        zdate got{}, walked{};
        std::int32_t result = added(engine::zdate_add_months, d, n, &got);
        // The walk knows no limit of cycles, so a refused addition has nothing to be compared
        // with.
        if (result != 0) {
            ASSERT_EQ(result, walked_months(d, n, &walked)) << d << " + " << n << " months";
            ASSERT_TRUE(same_date(got, walked)) << got << " walked " << walked;
        }
        result = added(engine::zdate_add_years, d, n, &got);
        if (result != 0) {
            ASSERT_EQ(result, walked_years(d, n, &walked)) << d << " + " << n << " years";
            ASSERT_TRUE(same_date(got, walked)) << got << " walked " << walked;
        }

        // Month 12 at most, which every year has, and day 1, which every month has.
        const zdate first = date_of(d.cycle, d.year, std::min(d.month, 12), 1);
        const std::int32_t a = large(random), b = large(random);
        for (auto op : {engine::zdate_add_months, engine::zdate_add_years}) {
            zdate once{}, part{}, twice{};
            const std::int32_t whole = added(op, first, a + b, &once);
            // The first part may leave the line although the whole does not, so the sums are
            // compared only when both parts were accepted. The whole ends on the same date and
            // must then succeed too, uncut.
            if (added(op, first, a, &part) != 0 && added(op, part, b, &twice) != 0) {
                ASSERT_EQ(whole, 1);
                ASSERT_TRUE(same_date(once, twice)) << first << " + " << a << " + " << b;
            }
        }

        zdate other = day_of_jdn(jdns(random));
        zdate from = d;
        std::int32_t months = 0, years = 0, back = 0;
        ASSERT_EQ(engine::zdate_months_between(&from, &other, &months), 1);
        ASSERT_EQ(engine::zdate_years_between(&from, &other, &years), 1);
        ASSERT_EQ(engine::zdate_months_between(&other, &from, &back), 1);
        // Rounding towards zero makes the count symmetric: exchanging the two dates changes
        // nothing but its sign.
        ASSERT_EQ(back, -months);
        // Each of these reads as an implication: an earlier other allows no positive count, a
        // later one no negative count, and a year count that is not 0 has the sign of the month
        // count.
        ASSERT_TRUE(other.jdn >= from.jdn || months <= 0) << from << " to " << other;
        ASSERT_TRUE(other.jdn <= from.jdn || months >= 0) << from << " to " << other;
        ASSERT_TRUE(years == 0 || (years < 0) == (months < 0)) << from << " to " << other;
        // Every whole year holds at least 12 months, so the months can never fall short of twelve
        // times the years.
        ASSERT_LE(std::abs(years) * 12, std::abs(months));
    }
}

// The header's helpers on the exported functions.
TEST(Helpers, WeekdaysRunFromJdnZeroAMondayAsChronoCountsThem) {
    using namespace std::chrono;
    // chrono counts years with a year 0, so -4713 is 4714 BC; JDN 0 is 24 November of that year in
    // the Gregorian calendar carried backwards.
    const sys_days jdn_zero = sys_days{year{-4713} / November / 24};
    // The negative days matter because % keeps the sign of its left operand: JDN -1 must give 7, a
    // Sunday, not a remainder of -1. JDN 2451934 leaves 2 by 7, which is Wednesday, 3.
    for (const std::int32_t jdn : {0, 1, 6, 7, -1, -7, -8, 2451934, INT32_MIN, INT32_MAX}) {
        const weekday w{jdn_zero + days{jdn}};
        EXPECT_EQ(zun_weekday(jdn), static_cast<std::int32_t>(w.iso_encoding())) << jdn;
    }
}

TEST(Helpers, MonthsDaysAndDayOfYearOfEveryYear) {
    EXPECT_EQ(zun_months_in_year(0), -1);
    EXPECT_EQ(zun_months_in_year(1690), -1);
    EXPECT_EQ(zun_days_in_year(0), -1);
    EXPECT_EQ(zun_days_in_year(1690), -1);
    for (std::int32_t y = 1; y <= ZUN_CYCLE_YEARS; ++y) {
        // Counts on across the months, so it is the expected day of the year at each step and the
        // length of the year after the last.
        std::int32_t days = 0;
        for (std::int32_t m = 1; m <= months_of(y); ++m) {
            zdate r = record_of(5, y, m, 1);
            const std::int32_t length = zmonth_length(&r);
            for (std::int32_t day = 1; day <= length; ++day) {
                r.day = day;
                ASSERT_EQ(zun_day_of_year(&r), ++days) << r;
            }
        }
        EXPECT_EQ(zun_months_in_year(y), months_of(y));
        EXPECT_EQ(zun_days_in_year(y), days) << y;
    }
    const zdate invalid = record_of(5, 1, 13, 1);
    // 0 is the number of no day, as days of a year count from 1.
    EXPECT_EQ(zun_day_of_year(&invalid), 0);
}

// The shared fixture's rows of arithmetic, derived without the library.
std::vector<std::vector<std::string>> arithmetic_rows() {
    // A file that does not open gives no rows, which the test's check on the number of rows turns
    // into a failure.
    std::ifstream in(ZUN_ARITHMETIC_FILE);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        // The first line that is neither empty nor a comment holds the column headings and is
        // dropped.
        if (header) {
            header = false;
            continue;
        }
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string f; std::getline(split, f, '\t');) fields.push_back(f);
        rows.push_back(fields);
    }
    return rows;
}

// std::stol throws on text that does not begin with a number, so a column is to be converted only
// where its row is known to fill it.
std::int32_t number(const std::string &s) { return static_cast<std::int32_t>(std::stol(s)); }

std::string status_name(std::int32_t code) {
// Expands to one comparison for each code of the list. The name is turned into text as the list
// spells it, which is how the fixture's status column is compared; a code outside the list gives
// "?".
#define ZUN_STATUS_NAME_(value, name, message) \
    if (code == (value)) return #name;
    ZUN_STATUS_LIST(ZUN_STATUS_NAME_)
#undef ZUN_STATUS_NAME_
    return "?";
}

TEST(Arithmetic, EveryRowOfTheSharedFixture) {
    const auto rows = arithmetic_rows();
    ASSERT_GT(rows.size(), 50U);
    for (const auto &row : rows) {
        // The columns are the operation, the first date (1 to 4), the count (5), the second or
        // resulting date (6 to 9), the result (10) and the status (11).
        ASSERT_EQ(row.size(), 12U);
        const std::string &op = row[0];
        zdate from = record_of(number(row[1]), number(row[2]), number(row[3]), number(row[4]));
        const std::string context = op + " " + row[1] + "-" + row[2] + "-" + row[3] + "-" + row[4] +
                                    " " + row[5] + " " + row[6] + "-" + row[7] + "-" + row[8] +
                                    "-" + row[9];
        const std::int32_t expected_result = number(row[10]);
        const std::string &status = row[11];
        if (op.rfind("add_", 0) == 0) {
            auto add = op == "add_days"     ? engine::zdate_add_days
                       : op == "add_months" ? engine::zdate_add_months
                                            : engine::zdate_add_years;
            // The addition works in place, so the input is kept to build the refused record that a
            // failing row must leave.
            const zdate before = from;
            EXPECT_EQ(add(&from, number(row[5])), expected_result) << context;
            EXPECT_EQ(status_name(from.error), status) << context;
            // The date columns are read only for a row that succeeds, since a refused addition has
            // no date to state.
            if (expected_result != 0) {
                EXPECT_EQ(from,
                          date_of(number(row[6]), number(row[7]), number(row[8]), number(row[9])))
                    << context;
            } else {
                EXPECT_EQ(from, refused(before, from.error)) << context;
            }
        } else {
            auto between =
                op == "months_between" ? engine::zdate_months_between : engine::zdate_years_between;
            zdate to = record_of(number(row[6]), number(row[7]), number(row[8]), number(row[9]));
            // No span comes near this value, the longest being 137894889 months, so finding it
            // afterwards shows that the count was not written.
            std::int32_t count = INT32_MIN;
            EXPECT_EQ(between(&from, &to, &count), expected_result) << context;
            // The status lies in the record that was refused: from if it is the invalid one,
            // otherwise to, whose error is ERR_NONE when both dates hold.
            EXPECT_EQ(status_name(from.valid == 0 ? from.error : to.error), status) << context;
            EXPECT_EQ(count, expected_result != 0 ? number(row[5]) : INT32_MIN) << context;
        }
    }
}

}  // namespace
