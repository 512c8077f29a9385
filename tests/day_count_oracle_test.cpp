// The day counts of a cycle against the month-by-month walk that the rules
// describe: years 1, 2, ..., months 1 to 12 + is_long_zun_year, each month as
// long as zmonth_length says for a scratch record. The walk passes every day
// of the cycle once, and each day is converted both ways and compared with it.
#include <gtest/gtest.h>

#include <cstdint>

#include "day_number.hpp"
#include "rules.hpp"
#include "zun.h"

namespace zun::engine {
namespace {

// Values that no conversion writes: a field left alone still holds them.
constexpr std::int32_t UNTOUCHED = -7777;
constexpr zdate STALE{UNTOUCHED, UNTOUCHED, UNTOUCHED, UNTOUCHED,
                      UNTOUCHED, UNTOUCHED, UNTOUCHED, UNTOUCHED};

bool same_record(const zdate &a, const zdate &b) {
    return a.cycle == b.cycle && a.year == b.year && a.month == b.month && a.day == b.day &&
           a.valid == b.valid && a.error == b.error && a.day_of_cycle == b.day_of_cycle &&
           a.jdn == b.jdn;
}

::testing::Message describe(const char *what, const zdate &got, const zdate &want,
                            std::int32_t got_result, std::int32_t want_result) {
    ::testing::Message m;
    m << what << ": got {year " << got.year << ", month " << got.month << ", day " << got.day
      << ", valid " << got.valid << ", error " << got.error << ", day_of_cycle " << got.day_of_cycle
      << ", cycle " << got.cycle << ", jdn " << got.jdn << "} result " << got_result
      << "; want {year " << want.year << ", month " << want.month << ", day " << want.day
      << ", valid " << want.valid << ", error " << want.error << ", day_of_cycle "
      << want.day_of_cycle << ", cycle " << want.cycle << ", jdn " << want.jdn << "} result "
      << want_result;
    return m;
}

// Stops the report after a handful of faults: one wrong rule spoils many days.
class FaultBudget {
   public:
    bool spend() { return ++faults_ <= 10; }
    int faults() const { return faults_; }

   private:
    int faults_ = 0;
};

// Converts the day (year, month, day) at count `count` of the walk both ways
// and compares every field and the result with what the walk knows.
void check_day(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t count,
               std::int32_t length, FaultBudget &budget) {
    // Forward: validation leaves valid 1 and error 0; only day_of_cycle is added.
    zdate forward = STALE;
    forward.year = year;
    forward.month = month;
    forward.day = day;
    zdate want = forward;
    want.valid = 1;
    want.error = ERR_NONE;
    want.day_of_cycle = count;
    const std::int32_t forward_result = zdate_to_day_of_cycle(&forward);
    if ((forward_result != count || !same_record(forward, want)) && budget.spend()) {
        ADD_FAILURE() << describe("zdate_to_day_of_cycle", forward, want, forward_result, count);
    }

    // Back: year, month, day, valid and error are written; the rest stays.
    zdate back = STALE;
    back.day_of_cycle = count;
    want = back;
    want.year = year;
    want.month = month;
    want.day = day;
    want.valid = 1;
    want.error = ERR_NONE;
    const std::int32_t back_result = day_of_cycle_to_zdate(&back);
    if ((back_result != length || !same_record(back, want)) && budget.spend()) {
        ADD_FAILURE() << describe("day_of_cycle_to_zdate", back, want, back_result, length);
    }
}

// A date the rules refuse comes back refused with the first fault, and its
// day_of_cycle is not touched.
void check_refused(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t code,
                   FaultBudget &budget) {
    zdate rec = STALE;
    rec.year = year;
    rec.month = month;
    rec.day = day;
    zdate want = rec;
    want.valid = 0;
    want.error = code;
    const std::int32_t result = zdate_to_day_of_cycle(&rec);
    if ((result != 0 || !same_record(rec, want)) && budget.spend()) {
        ADD_FAILURE() << describe("zdate_to_day_of_cycle (refused)", rec, want, result, 0);
    }
}

TEST(DayCountOracle, EveryDayOfTheCycleMatchesTheMonthByMonthWalk) {
    FaultBudget budget;
    std::int32_t count = 0;  // days of the cycle passed by the walk
    for (std::int32_t year = FIRST_YEAR; year <= CYCLE_YEARS; ++year) {
        EXPECT_EQ(days_before_year(year), count) << "year " << year;
        const std::int32_t months = SHORT_YEAR_MONTHS + ::is_long_zun_year(year);
        for (std::int32_t month = FIRST_MONTH; month <= months; ++month) {
            zdate scratch{};
            scratch.year = year;
            scratch.month = month;
            const std::int32_t length = ::zmonth_length(&scratch);
            ASSERT_EQ(scratch.error, ERR_NONE) << "year " << year << ", month " << month;
            for (std::int32_t day = 1; day <= length; ++day) {
                ++count;
                check_day(year, month, day, count, length, budget);
            }
            check_refused(year, month, 0, ERR_DAY_RANGE, budget);
            check_refused(year, month, length + 1, ERR_DAY_RANGE, budget);
        }
        if (months == SHORT_YEAR_MONTHS)
            check_refused(year, LONG_YEAR_MONTHS, 1, ERR_NO_MONTH_13, budget);
    }
    EXPECT_EQ(budget.faults(), 0);

    // The walk itself ends on the length of a cycle, and the day after the
    // last year begins no year of this cycle.
    EXPECT_EQ(count, CYCLE_DAYS);
    EXPECT_EQ(days_before_year(CYCLE_YEARS + 1), CYCLE_DAYS);
}

TEST(DayCountOracle, CountsOutsideTheCycleAreRefusedAndWriteNothingElse) {
    for (const std::int32_t count : {INT32_MIN, -5, 0, CYCLE_DAYS + 1, INT32_MAX}) {
        zdate rec = STALE;
        rec.day_of_cycle = count;
        zdate want = rec;
        want.valid = 0;
        want.error = ERR_DAY_OF_CYCLE_RANGE;
        EXPECT_EQ(day_of_cycle_to_zdate(&rec), 0) << count;
        EXPECT_TRUE(same_record(rec, want)) << describe("day_of_cycle_to_zdate", rec, want, 0, 0);
    }
}

}  // namespace
}  // namespace zun::engine
