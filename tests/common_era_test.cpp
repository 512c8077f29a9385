// JDN -> proleptic Gregorian date, and zun date -> Gregorian date.
#include "common_era.hpp"

#include <chrono>
#include <climits>

#include "test_support.hpp"

namespace {

using zun::engine::jdn_to_ce_date;

struct Civil {
    std::int64_t year;
    std::int32_t month, day;
};

// Days from 1 January 1970 of a proleptic Gregorian date, by whole eras of
// 400 years, in 64 bits: independent of the steps under test.
std::int64_t days_from_civil(std::int64_t y, std::int32_t m, std::int32_t d) {
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;                                    // [0, 399]
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;  // [0, 365]
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;            // [0, 146096]
    return era * 146097 + doe - 719468;
}

// The inverse, by the same era decomposition.
Civil civil_from_days(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;                                       // [0, 146096]
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);                // [0, 365]
    const std::int64_t mp = (5 * doy + 2) / 153;                                     // [0, 11]
    const auto d = static_cast<std::int32_t>(doy - (153 * mp + 2) / 5 + 1);          // [1, 31]
    const auto m = static_cast<std::int32_t>(mp < 10 ? mp + 3 : mp - 9);             // [1, 12]
    return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

constexpr std::int64_t UNIX_EPOCH_JDN = 2440588;  // JDN of 1 January 1970

struct CeDay {
    std::int32_t jdn;
    std::int32_t year, month, day;
};

TEST(JdnToCeDate, StatedDays) {
    const CeDay table[] = {
        {-32044, -4800, 3, 1},   {0, -4713, 11, 24},    {1721060, 0, 1, 1},
        {1721425, 0, 12, 31},    {1721426, 1, 1, 1},    {2299160, 1582, 10, 14},
        {2299161, 1582, 10, 15}, {2451545, 2000, 1, 1}, {536802342, 1465002, 10, 17},
    };
    for (const auto &row : table) {
        std::int32_t y = -1, m = -1, d = -1;
        EXPECT_EQ(jdn_to_ce_date(row.jdn, &y, &m, &d), 1);
        EXPECT_EQ(y, row.year) << "JDN " << row.jdn;
        EXPECT_EQ(m, row.month) << "JDN " << row.jdn;
        EXPECT_EQ(d, row.day) << "JDN " << row.jdn;
    }
}

TEST(JdnToCeDate, DaysBeforeMarchOfMinus4800AreRefusedUntouched) {
    for (std::int32_t jdn :
         {-32045, -32046, -68570, -536939481, -536939482, -2036579229, INT32_MIN}) {
        std::int32_t y = 11, m = 22, d = 33;
        EXPECT_EQ(jdn_to_ce_date(jdn, &y, &m, &d), 0) << "JDN " << jdn;
        EXPECT_EQ(y, 11);
        EXPECT_EQ(m, 22);
        EXPECT_EQ(d, 33);
    }
}

void expect_oracle(std::int64_t jdn, const Civil &want) {
    std::int32_t y = 0, m = 0, d = 0;
    ASSERT_EQ(jdn_to_ce_date(static_cast<std::int32_t>(jdn), &y, &m, &d), 1) << "JDN " << jdn;
    ASSERT_TRUE(y == want.year && m == want.month && d == want.day)
        << "JDN " << jdn << ": " << y << "-" << m << "-" << d << ", expected " << want.year << "-"
        << want.month << "-" << want.day;
}

// Every day from 1 March -4800 to the last day std::chrono represents.
TEST(JdnToCeDate, AgreesWithStdChronoOverItsWholeRange) {
    using namespace std::chrono;
    const std::int64_t last =
        sys_days{year{32767} / December / 31}.time_since_epoch().count() + UNIX_EPOCH_JDN;
    for (std::int64_t jdn = -32044; jdn <= last; ++jdn) {
        const year_month_day ymd{sys_days{days{jdn - UNIX_EPOCH_JDN}}};
        expect_oracle(jdn, {int{ymd.year()}, static_cast<std::int32_t>(unsigned{ymd.month()}),
                            static_cast<std::int32_t>(unsigned{ymd.day()})});
    }
}

// Beyond std::chrono: sampled densely up to the last JDN of cycle 3300 and
// all through the rest of the 32-bit range, and every day around 536802342,
// where the 32-bit form of the steps would overflow.
TEST(JdnToCeDate, AgreesWithEraArithmeticBeyondStdChrono) {
    for (std::int64_t jdn = 13000000; jdn <= INT32_MAX; jdn += 997) {
        expect_oracle(jdn, civil_from_days(jdn - UNIX_EPOCH_JDN));
    }
    for (std::int64_t around : {536802342LL, 536870911LL, 2035538064LL, 2147483647LL - 2000}) {
        for (std::int64_t jdn = around - 2000; jdn <= around + 2000 && jdn <= INT32_MAX; ++jdn) {
            expect_oracle(jdn, civil_from_days(jdn - UNIX_EPOCH_JDN));
        }
    }
    expect_oracle(INT32_MAX, civil_from_days(INT32_MAX - UNIX_EPOCH_JDN));
}

TEST(EraArithmetic, MatchesStatedDays) {
    // The oracle itself, on days stated for the calendar.
    EXPECT_EQ(days_from_civil(2000, 1, 1) + UNIX_EPOCH_JDN, 2451545);
    EXPECT_EQ(days_from_civil(-4713, 11, 24) + UNIX_EPOCH_JDN, 0);
    EXPECT_EQ(days_from_civil(-4800, 3, 1) + UNIX_EPOCH_JDN, -32044);
    EXPECT_EQ(days_from_civil(1465002, 10, 17) + UNIX_EPOCH_JDN, 536802342);
}

struct ZunCe {
    std::int32_t cycle, year, month, day;
    std::int32_t day_of_cycle, jdn;
    std::int32_t ce_year, ce_month, ce_day;
};

TEST(ZdateToCeDate, StatedDates) {
    const ZunCe table[] = {
        {5, 1, 1, 1, 1, 2255441, 1463, 2, 1},
        {5, 540, 1, 1, 196494, 2451934, 2001, 1, 24},
        {2, 1, 1, 1, 1, 404759, -3604, 2, 3},
        {4, 1, 1, 1, 1, 1638547, -226, 2, 1},
        {1, 582, 12, 20, 212136, 0, -4713, 11, 24},
        {1, 495, 1, 18, 180092, -32044, -4800, 3, 1},
        // Where the 32-bit form of the steps would stop giving the date.
        {871, 868, 9, 14, 316698, 536802342, 1465002, 10, 17},
        {871, 868, 9, 15, 316699, 536802343, 1465002, 10, 18},
    };
    for (const auto &row : table) {
        zdate rec = record_of(row.cycle, row.year, row.month, row.day);
        zdate expected = rec;
        expected.valid = 1;
        expected.error = ERR_NONE;
        expected.day_of_cycle = row.day_of_cycle;
        expected.jdn = row.jdn;
        std::int32_t y = -1, m = -1, d = -1;
        EXPECT_EQ(zdate_to_ce_date(&rec, &y, &m, &d), 1);
        EXPECT_EQ(rec, expected);
        EXPECT_EQ(y, row.ce_year) << rec;
        EXPECT_EQ(m, row.ce_month) << rec;
        EXPECT_EQ(d, row.ce_day) << rec;
    }
}

// Beyond JDN 536802342 the Gregorian date is still the true one.
TEST(ZdateToCeDate, LastDayOfCycle3300IsTheTrueDate) {
    zdate rec = record_of(3300, 1689, 13, 29);
    std::int32_t y = 0, m = 0, d = 0;
    ASSERT_EQ(zdate_to_ce_date(&rec, &y, &m, &d), 1);
    const Civil want = civil_from_days(2035538064 - UNIX_EPOCH_JDN);
    EXPECT_EQ(y, want.year);
    EXPECT_EQ(m, want.month);
    EXPECT_EQ(d, want.day);
}

TEST(ZdateToCeDate, RefusalsLeaveTheGregorianIntegersUntouched) {
    struct Refusal {
        zdate rec;
        std::int32_t error;
        std::int32_t day_of_cycle, jdn;  // as left in the record
    };
    const zdate s = sentinel_record();
    const Refusal table[] = {
        {record_of(1, 495, 1, 17), ERR_CE_RANGE, 180091, -32045},
        {record_of(0, 1, 1, 1), ERR_CE_RANGE, 1, -829029},
        {record_of(-3300, 1, 1, 1), ERR_CE_RANGE, 1, -2036579229},
        {record_of(3301, 1, 1, 1), ERR_CYCLE_RANGE, s.day_of_cycle, s.jdn},
        {record_of(5, 1, 13, 1), ERR_NO_MONTH_13, s.day_of_cycle, 0},
    };
    for (const auto &row : table) {
        zdate rec = row.rec;
        zdate expected = rec;
        expected.valid = 0;
        expected.error = row.error;
        expected.day_of_cycle = row.day_of_cycle;
        expected.jdn = row.jdn;
        std::int32_t y = 11, m = 22, d = 33;
        EXPECT_EQ(zdate_to_ce_date(&rec, &y, &m, &d), 0);
        EXPECT_EQ(rec, expected);
        EXPECT_EQ(y, 11);
        EXPECT_EQ(m, 22);
        EXPECT_EQ(d, 33);
    }
}

}  // namespace
