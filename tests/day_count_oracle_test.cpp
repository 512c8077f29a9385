// The day counts of a cycle against the month-by-month walk that the rules
// describe: years 1, 2, ..., months 1 to 12 + is_long_zun_year, each month as
// long as zmonth_length says for a scratch record. The walk passes every day
// of the cycle once, and each day is converted both ways and compared with it.
#include <cstdint>

#include "day_number.hpp"
#include "rules.hpp"
#include "test_support.hpp"

namespace zun::engine {
namespace {

// Stops the report after a handful of faults: one wrong rule spoils many days.
class FaultBudget {
   public:
    bool spend() { return ++faults_ <= 10; }
    int faults() const { return faults_; }

   private:
    int faults_ = 0;
};

void report(const char *what, const ::testing::AssertionResult &check, FaultBudget &budget) {
    if (!check && budget.spend()) ADD_FAILURE() << what << ": " << check.message();
}

// A sentinel record carrying year, month and day: the conversions within a
// cycle neither read nor write its cycle.
zdate date_of(std::int32_t year, std::int32_t month, std::int32_t day) {
    zdate rec = sentinel_record();
    rec.year = year;
    rec.month = month;
    rec.day = day;
    return rec;
}

// Converts the day (year, month, day) at count `count` of the walk both ways
// and compares every field and the result with what the walk knows.
void check_day(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t count,
               std::int32_t length, FaultBudget &budget) {
    // Forward: validation leaves valid 1 and error 0; only day_of_cycle is added.
    const zdate forward = date_of(year, month, day);
    zdate want = accepted(forward);
    want.day_of_cycle = count;
    report("zdate_to_day_of_cycle", yields_and_leaves(zdate_to_day_of_cycle, forward, count, want),
           budget);

    // Back: year, month, day, valid and error are written; the rest stays.
    zdate back = sentinel_record();
    back.day_of_cycle = count;
    want = back;
    want.year = year;
    want.month = month;
    want.day = day;
    report("day_of_cycle_to_zdate",
           yields_and_leaves(day_of_cycle_to_zdate, back, length, accepted(want)), budget);
}

// A date the rules refuse comes back refused with the first fault, and its
// day_of_cycle is not touched.
void check_refused(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t code,
                   FaultBudget &budget) {
    report("zdate_to_day_of_cycle (refused)",
           refuses(zdate_to_day_of_cycle, date_of(year, month, day), code), budget);
}

TEST(DayCountOracle, EveryDayOfTheCycleMatchesTheMonthByMonthWalk) {
    FaultBudget budget;
    std::int32_t count = 0;  // days of the cycle passed by the walk
    for (std::int32_t year = FIRST_YEAR; year <= CYCLE_YEARS; ++year) {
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

    // The walk itself ends on the length of a cycle.
    EXPECT_EQ(count, CYCLE_DAYS);
}

TEST(DayCountOracle, CountsOutsideTheCycleAreRefusedAndWriteNothingElse) {
    for (const std::int32_t count : {INT32_MIN, -5, 0, CYCLE_DAYS + 1, INT32_MAX}) {
        zdate rec = sentinel_record();
        rec.day_of_cycle = count;
        EXPECT_TRUE(refuses(day_of_cycle_to_zdate, rec, ERR_DAY_OF_CYCLE_RANGE)) << count;
    }
}

}  // namespace
}  // namespace zun::engine
