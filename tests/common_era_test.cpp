// JDN -> proleptic Gregorian date, and zun date -> Gregorian date.
#include "common_era.hpp"

#include <chrono>
#include <climits>
#include <ostream>
#include <utility>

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

// The three Gregorian outputs of a call, filled beforehand with values that
// no date has, so a refusal is seen to leave them untouched.
struct CeOutputs {
    std::int32_t year = 11, month = 22, day = 33;
    bool operator==(const CeOutputs &) const = default;
};
std::ostream &operator<<(std::ostream &os, const CeOutputs &c) {
    return os << c.year << "-" << c.month << "-" << c.day;
}
const CeOutputs UNTOUCHED{};

// jdn_to_ce_date of jdn into fresh outputs: its result, and what it wrote.
std::pair<std::int32_t, CeOutputs> ce_of_jdn(std::int64_t jdn) {
    CeOutputs out;
    const std::int32_t result =
        jdn_to_ce_date(static_cast<std::int32_t>(jdn), &out.year, &out.month, &out.day);
    return {result, out};
}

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
        EXPECT_EQ(ce_of_jdn(row.jdn), std::pair(1, CeOutputs{row.year, row.month, row.day}))
            << "JDN " << row.jdn;
    }
}

TEST(JdnToCeDate, DaysBeforeMarchOfMinus4800AreRefusedUntouched) {
    for (std::int32_t jdn :
         {-32045, -32046, -68570, -536939481, -536939482, -2036579229, INT32_MIN}) {
        EXPECT_EQ(ce_of_jdn(jdn), std::pair(0, UNTOUCHED)) << "JDN " << jdn;
    }
}

void expect_oracle(std::int64_t jdn, const Civil &want) {
    const auto [result, out] = ce_of_jdn(jdn);
    ASSERT_EQ(result, 1) << "JDN " << jdn;
    ASSERT_TRUE(out.year == want.year && out.month == want.month && out.day == want.day)
        << "JDN " << jdn << ": " << out << ", expected " << want.year << "-" << want.month << "-"
        << want.day;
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

// zdate_to_ce_date as a call on a record, writing into out.
auto to_ce_date(CeOutputs &out) {
    return [&out](zdate *rec) { return zdate_to_ce_date(rec, &out.year, &out.month, &out.day); };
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
        const zdate rec = record_of(row.cycle, row.year, row.month, row.day);
        CeOutputs out;
        EXPECT_TRUE(
            yields_and_leaves(to_ce_date(out), rec, 1, converted(rec, row.day_of_cycle, row.jdn)));
        EXPECT_EQ(out, (CeOutputs{row.ce_year, row.ce_month, row.ce_day})) << rec;
    }
}

// Beyond JDN 536802342 the Gregorian date is still the true one.
TEST(ZdateToCeDate, LastDayOfCycle3300IsTheTrueDate) {
    zdate rec = record_of(3300, 1689, 13, 29);
    CeOutputs out;
    ASSERT_EQ(to_ce_date(out)(&rec), 1);
    const Civil want = civil_from_days(2035538064 - UNIX_EPOCH_JDN);
    EXPECT_EQ(out.year, want.year);
    EXPECT_EQ(out.month, want.month);
    EXPECT_EQ(out.day, want.day);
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
        zdate expected = refused(row.rec, row.error);
        expected.day_of_cycle = row.day_of_cycle;
        expected.jdn = row.jdn;
        CeOutputs out;
        EXPECT_TRUE(yields_and_leaves(to_ce_date(out), row.rec, 0, expected));
        EXPECT_EQ(out, UNTOUCHED) << row.rec;
    }
}

}  // namespace
