// zun date <-> day of cycle <-> JDN.
#include "day_number.hpp"

#include <climits>

#include "rules.hpp"
#include "test_support.hpp"

namespace {

using zun::engine::CYCLE_DAYS;
using zun::engine::CYCLE_YEARS;
using zun::engine::day_of_cycle_to_zdate;
using zun::engine::EPOCH_JDN;
using zun::engine::MAX_CYCLE;
using zun::engine::zdate_to_day_of_cycle;

// One row type serves several tables. A test compares only the columns it needs, so the jdn of 0
// in the day_of_cycle_to_zdate table and the jdn and month_length of 0 in the
// zdate_to_day_of_cycle table are fillers, not expected values.
struct Day {
    std::int32_t cycle, year, month, day;
    std::int32_t day_of_cycle;
    std::int32_t jdn;
    std::int32_t month_length;  // the result of jdn_to_zdate
};

// Stated values: the epoch, cycle boundaries, long years 2 and 3, cycle 5.
const Day STATED_DAYS[] = {
    {0, 1, 1, 1, 1, -829029, 29},             // the epoch
    {-1, 1689, 13, 29, 616894, -829030, 29},  // the day before it
    {-1, 1, 1, 1, 1, -1445923, 29},
    {0, 1689, 13, 29, 616894, -212136, 29},
    {1, 1, 1, 1, 1, -212135, 29},
    {1, 582, 12, 20, 212136, 0, 30},  // JDN 0
    {2, 1, 1, 1, 1, 404759, 29},
    {0, 2, 1, 28, 382, -828648, 28},
    {0, 2, 13, 29, 736, -828294, 29},
    {0, 3, 1, 31, 767, -828263, 31},
    {0, 1, 12, 30, 354, -828676, 30},
    {5, 1, 1, 1, 1, 2255441, 29},
    {5, 540, 1, 1, 196494, 2451934, 30},
    {3300, 1, 1, 1, 1, 2034921171, 29},
    {3300, 1689, 13, 29, 616894, 2035538064, 29},
    {-3300, 1, 1, 1, 1, -2036579229, 29},
};

// The columns of a row are tied together: jdn = EPOCH_JDN + cycle * 616894 + day_of_cycle - 1. For
// 5-540-1-1 that is -829029 + 3084470 + 196494 - 1 = 2451934. A new row has to satisfy this as
// well.
TEST(ZdateToJdn, StatedDays) {
    for (const auto &d : STATED_DAYS) {
        const zdate rec = record_of(d.cycle, d.year, d.month, d.day);
        EXPECT_TRUE(
            yields_and_leaves(zdate_to_jdn, rec, d.jdn, converted(rec, d.day_of_cycle, d.jdn)));
    }
}

TEST(JdnToZdate, StatedDays) {
    for (const auto &d : STATED_DAYS) {
        zdate rec = sentinel_record();
        rec.jdn = d.jdn;
        const zdate expected{d.cycle, d.year, d.month, d.day, 1, ERR_NONE, d.day_of_cycle, d.jdn};
        EXPECT_TRUE(yields_and_leaves(jdn_to_zdate, rec, d.month_length, expected))
            << "JDN " << d.jdn;
    }
}

// JDNs beyond the cycles that zdate_to_jdn accepts still give their true date.
TEST(JdnToZdate, FarJdnsAreValidDatesOutsideTheCycleRange) {
    // The last two rows sit on 32-bit edges: INT32_MIN is the lowest JDN a record can hold, and
    // 2146654618 lies exactly INT32_MAX days after the epoch, the largest distance that still fits
    // in 32 bits.
    const Day table[] = {
        {3301, 1, 1, 1, 1, 2035538065, 29},
        {-3480, 375, 5, 15, 136502, INT32_MIN, 29},
        {3481, 208, 3, 13, 75634, 2146654618, 29},
    };
    for (const auto &d : table) {
        zdate rec = sentinel_record();
        // The record starts out as refused, so the expected valid 1 and ERR_NONE show that
        // jdn_to_zdate overwrites an earlier verdict instead of passing it on.
        rec.valid = 0;
        rec.error = ERR_DAY_RANGE;
        rec.jdn = d.jdn;
        const zdate expected{d.cycle, d.year, d.month, d.day, 1, ERR_NONE, d.day_of_cycle, d.jdn};
        EXPECT_TRUE(yields_and_leaves(jdn_to_zdate, rec, d.month_length, expected));
        // The conversion back refuses the cycle and keeps the day count and the JDN.
        if (d.cycle > MAX_CYCLE || d.cycle < -MAX_CYCLE) {
            EXPECT_TRUE(refuses(zdate_to_jdn, expected, ERR_CYCLE_RANGE));
        }
    }
}

// Above 2146654618 the days from the epoch exceed 32 bits; the cycle is still
// the floor quotient and the day count the remainder.
TEST(JdnToZdate, TopOfTheThirtyTwoBitRange) {
    // The 64-bit counter lets the last step run past INT32_MAX and end the loop. Steps of 9973
    // from this start stop 1269 short of INT32_MAX, so the inner list adds that value itself.
    for (std::int64_t j = 2146654619; j <= INT32_MAX; j += 9973) {
        for (std::int64_t jdn : {j, std::int64_t{INT32_MAX}}) {
            zdate rec = sentinel_record();
            rec.jdn = static_cast<std::int32_t>(jdn);
            EXPECT_GT(jdn_to_zdate(&rec), 0);
            // Subtracting in 64 bits keeps the check itself from overflowing. The first JDN gives
            // 2147483648 days, thus cycle 3481 with remainder 75634, and day_of_cycle 75635
            // because the count starts at 1.
            const std::int64_t days = jdn - EPOCH_JDN;
            EXPECT_EQ(rec.cycle, days / CYCLE_DAYS) << "JDN " << jdn;  // positive: floor
            EXPECT_EQ(rec.day_of_cycle, days % CYCLE_DAYS + 1) << "JDN " << jdn;
            EXPECT_EQ(rec.valid, 1);
            EXPECT_EQ(rec.error, ERR_NONE);
        }
    }
}

TEST(ZdateToJdn, CycleOutOfRangeComesFirstAndKeepsEverything) {
    // Several rows also carry a bad year, month or day, such as 3301-0-14-0, to prove that the
    // cycle is judged before the other fields.
    const zdate dates[] = {record_of(3301, 1, 1, 1),     record_of(-3301, 1, 1, 1),
                           record_of(3301, 0, 14, 0),    record_of(-3301, 1, 13, 99),
                           record_of(9999, 0, 14, 1),    record_of(INT32_MIN, 1, 1, 1),
                           record_of(INT32_MAX, 1, 1, 1)};
    for (const zdate &rec : dates) EXPECT_TRUE(refuses(zdate_to_jdn, rec, ERR_CYCLE_RANGE));
}

TEST(ZdateToJdn, RefusedDateClearsJdnAndKeepsDayOfCycle) {
    struct Refusal {
        zdate rec;
        std::int32_t error;
    };
    // The row 0-14-1 breaks both year and month and must report the year. Month 13 in the short
    // year 1 has its own code, while month 14 is a plain range error.
    const Refusal table[] = {
        {record_of(0, 0, 1, 1), ERR_YEAR_RANGE},   {record_of(0, 0, 14, 1), ERR_YEAR_RANGE},
        {record_of(0, 1, 1, 30), ERR_DAY_RANGE},   {record_of(0, 2, 1, 29), ERR_DAY_RANGE},
        {record_of(0, 1, 13, 1), ERR_NO_MONTH_13}, {record_of(5, 1, 14, 1), ERR_MONTH_RANGE},
    };
    for (const auto &row : table) {
        // Unlike a refused cycle, a refused date sets jdn to 0. The result is 0 too, which is also
        // the true JDN of 1-582-12-20, so callers must look at valid to tell them apart.
        zdate expected = refused(row.rec, row.error);
        expected.jdn = 0;
        EXPECT_TRUE(yields_and_leaves(zdate_to_jdn, row.rec, 0, expected));
    }
}

TEST(DayOfCycleToZdate, CountsOutOfRangeAreRefused) {
    for (std::int32_t count : {0, -5, 616895, INT32_MIN, INT32_MAX}) {
        zdate rec = sentinel_record();
        rec.day_of_cycle = count;
        EXPECT_TRUE(refuses(day_of_cycle_to_zdate, rec, ERR_DAY_OF_CYCLE_RANGE)) << count;
    }
}

TEST(DayOfCycleToZdate, StatedCounts) {
    // The rows straddle the joins: 354 ends year 1 and 355 opens year 2, whose first month has 28
    // days, so 355 + 28 = 383 is the first day of its second month.
    const Day table[] = {
        {0, 1, 12, 30, 354, 0, 30}, {0, 2, 1, 1, 355, 0, 28},         {0, 2, 2, 1, 383, 0, 30},
        {0, 1, 1, 1, 1, 0, 29},     {0, 1689, 13, 29, 616894, 0, 29},
    };
    for (const auto &d : table) {
        zdate rec = sentinel_record();
        rec.day_of_cycle = d.day_of_cycle;
        // Starting from the input record makes the test demand that cycle and jdn keep their
        // sentinel values; the table's cycle column is not used.
        zdate expected = rec;
        expected.year = d.year;
        expected.month = d.month;
        expected.day = d.day;
        EXPECT_TRUE(
            yields_and_leaves(day_of_cycle_to_zdate, rec, d.month_length, accepted(expected)))
            << "count " << d.day_of_cycle;
    }
}

// The days before the first years and through the last: year 1 has 354 days,
// year 2 382.
TEST(ZdateToDayOfCycle, FirstDaysOfYearsAndTheLastDay) {
    const Day table[] = {
        {0, 1, 1, 1, 1, 0, 0},
        {0, 2, 1, 1, 354 + 1, 0, 0},
        {0, 3, 1, 1, 354 + 382 + 1, 0, 0},
        {0, 1689, 13, 29, 616894, 0, 0},
    };
    for (const auto &d : table) {
        const zdate rec = record_of(d.cycle, d.year, d.month, d.day);
        zdate expected = accepted(rec);
        expected.day_of_cycle = d.day_of_cycle;
        EXPECT_TRUE(yields_and_leaves(zdate_to_day_of_cycle, rec, d.day_of_cycle, expected));
    }
    // Other tests compute their expectations from EPOCH_JDN, so its value is pinned to a literal
    // here.
    EXPECT_EQ(EPOCH_JDN, -829029);
}

// The day after a date, from the month lengths alone.
zdate successor(zdate d) {
    // The length is asked of a copy, so nothing the call leaves in its record can reach the date
    // returned.
    zdate probe = d;
    const std::int32_t length = zmonth_length(&probe);
    if (d.day < length) {
        ++d.day;
    } else if (d.month < 12 + is_long_zun_year(d.year)) {
        ++d.month;
        d.day = 1;
    } else if (d.year < CYCLE_YEARS) {
        ++d.year;
        d.month = d.day = 1;
    } else {
        // Cycles run through 0 without a gap: the day after -1-1689-13-29 is 0-1-1-1.
        ++d.cycle;
        d.year = d.month = d.day = 1;
    }
    // Only cycle, year, month and day are advanced; the remaining fields still belong to the day
    // before and must not be compared.
    return d;
}

// Walks JDN first..last: each date is the true successor of the one before,
// the result is its month's length, and the way back gives the same JDN and
// day of the cycle.
void expect_consecutive(std::int32_t first, std::int32_t last) {
    // This zero record is never compared, since the first JDN has no predecessor to check.
    zdate previous{};
    // A 32-bit counter would overflow after last = INT32_MAX, which one of the callers passes.
    for (std::int64_t j = first; j <= last; ++j) {
        zdate rec = sentinel_record();
        rec.jdn = static_cast<std::int32_t>(j);
        const std::int32_t result = jdn_to_zdate(&rec);
        if (j > first) {
            const zdate next = successor(previous);
            ASSERT_TRUE(rec.cycle == next.cycle && rec.year == next.year &&
                        rec.month == next.month && rec.day == next.day)
                << "JDN " << j << ": " << rec << " does not follow " << previous;
            // The count restarts at 1 on the first day of a cycle and otherwise grows by one, also
            // across months and years.
            const std::int32_t expected_count =
                next.year == 1 && next.month == 1 && next.day == 1 ? 1 : previous.day_of_cycle + 1;
            ASSERT_EQ(rec.day_of_cycle, expected_count) << "JDN " << j;
        }
        zdate probe = rec;
        ASSERT_EQ(result, zmonth_length(&probe)) << "JDN " << j;
        ASSERT_EQ(rec.valid, 1);
        ASSERT_EQ(rec.error, ERR_NONE);
        if (rec.cycle >= -MAX_CYCLE && rec.cycle <= MAX_CYCLE) {
            zdate back = rec;
            // Both outputs are spoiled first, so that stale values from the forward conversion
            // cannot pass for results of the way back.
            back.day_of_cycle = back.jdn = -1;
            ASSERT_EQ(zdate_to_jdn(&back), j) << rec;
            ASSERT_EQ(back.day_of_cycle, rec.day_of_cycle);
            ASSERT_EQ(back.valid, 1);
        }
        previous = rec;
    }
}

TEST(DayNumberProperties, EveryDayOfCycleFive) {
    // The range reaches one day past each end of the cycle, so both of its boundaries are crossed
    // as well.
    expect_consecutive(2255441 - 1, 2255441 + CYCLE_DAYS);
}

TEST(DayNumberProperties, AcrossCycleBoundaries) {
    for (std::int32_t cycle : {-3300, -1, 0, 1, 5, 3300, 3301}) {
        // For these cycles the product stays within 32 bits; the largest is 3301 * 616894 =
        // 2036367094. The 800 days after the start cover years 1 and 2 (354 + 382 = 736 days) and
        // run into year 3.
        const std::int32_t start = EPOCH_JDN + cycle * CYCLE_DAYS;
        expect_consecutive(start - 800, start + 800);
    }
    expect_consecutive(INT32_MIN, INT32_MIN + 800);
    expect_consecutive(INT32_MAX - 800, INT32_MAX);
}

}  // namespace
