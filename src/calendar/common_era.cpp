// The Gregorian date of a JDN by Euclidean affine functions (Neri and
// Schneider, 2021): each division by a length of the calendar is a
// multiplication and a shift, with no branch. The count of days runs in 64
// bits where 4 days per day would overflow 32 bits (above 2^30 days, which
// the JDNs of cycles -3300 to 3300 reach), the rest within a century in 32.
#include "common_era.hpp"

#include "day_number.hpp"
#include "status.hpp"
#include "zun.h"

namespace zun::engine {
namespace {

// The lengths of the Gregorian calendar, its years counted from 1 March so
// that the leap day ends them. Days are counted in quarters, 4 days + 3, so
// that a century is a whole number of them and a year of 365.25 days too.
constexpr std::uint64_t DAYS_400_YEARS = 146097;  // quarter days of a century
constexpr std::uint64_t YEAR_SCALE = 2939745;     // 2^32 / 1461: quarter days to years, 32.32
constexpr std::uint32_t MONTH_SCALE = 2141;       // 2^16 / 30.6: days from 1 March to months
constexpr std::uint32_t MONTH_OFFSET = 197913;    // puts 1 March on month 3, day 0
constexpr std::uint32_t MONTH_SHIFT = 16;
constexpr std::uint32_t DAYS_MARCH_TO_DECEMBER = 306;  // 1 January is day 306 from 1 March
constexpr std::int64_t MONTHS_OF_A_YEAR = 12;
constexpr std::int64_t YEARS_OF_A_CENTURY = 100;
constexpr std::int64_t FIRST_CE_YEAR = -4800;  // the year of FIRST_CE_JDN, 1 March
constexpr std::uint32_t YEAR_SHIFT = 32;

// From a JDN of FIRST_CE_JDN or later to its proleptic Gregorian year
// (astronomical), month and day.
struct CeDate {
    std::int64_t year, month, day;
    constexpr bool operator==(const CeDate &) const = default;
};
constexpr CeDate ce_date_of(std::int32_t jdn) {
    // Days from 1 March -4800, the first day of 12 whole 400-year eras before
    // 1 March of year 0: [0, 2147515691].
    const auto days = static_cast<std::uint64_t>(std::int64_t{jdn} - FIRST_CE_JDN);
    const std::uint64_t quarters = 4 * days + 3;
    const std::uint64_t century = quarters / DAYS_400_YEARS;  // [0, 58797]
    const auto in_century =
        static_cast<std::uint32_t>(quarters % DAYS_400_YEARS / 4);  // [0, 36524]
    const std::uint64_t scaled = YEAR_SCALE * (4 * in_century + 3);
    const auto year_of_century = static_cast<std::uint32_t>(scaled >> YEAR_SHIFT);  // [0, 99]
    const auto in_year = static_cast<std::uint32_t>(scaled) /
                         static_cast<std::uint32_t>(YEAR_SCALE) / 4;  // from 1 March: [0, 365]
    const std::uint32_t months = MONTH_SCALE * in_year + MONTH_OFFSET;
    const std::uint32_t month = months >> MONTH_SHIFT;  // from March: [3, 14]
    const std::uint32_t day = (months & ((1U << MONTH_SHIFT) - 1)) / MONTH_SCALE + 1;  // [1, 31]
    const std::int64_t january = in_year >= DAYS_MARCH_TO_DECEMBER ? 1 : 0;  // January or February
    return {FIRST_CE_YEAR + YEARS_OF_A_CENTURY * static_cast<std::int64_t>(century) +
                year_of_century + january,       // [-4800, 5874898]
            month - MONTHS_OF_A_YEAR * january,  // [1, 12]
            day};
}

// Where the steps begin: FIRST_CE_JDN is 1 March -4800 by the steps themselves.
constexpr CeDate MARCH_1_OF_MINUS_4800 = {-4800, 3, 1};
static_assert(ce_date_of(FIRST_CE_JDN) == MARCH_1_OF_MINUS_4800,
              "FIRST_CE_JDN is not 1 March -4800 by the steps");
static_assert(ZUN_FIRST_CE_JDN == FIRST_CE_JDN, "ZUN_FIRST_CE_JDN disagrees with FIRST_CE_JDN");

}  // namespace

std::int32_t jdn_to_ce_date(std::int32_t jdn, std::int32_t *ce_year, std::int32_t *ce_month,
                            std::int32_t *ce_day) {
    // Before 1 March -4800 the steps give no date; refusing by the JDN itself
    // is the same as refusing year < -4800 or (-4800, month <= 2) after them.
    if (jdn < FIRST_CE_JDN) return 0;
    const CeDate date = ce_date_of(jdn);
    *ce_year = static_cast<std::int32_t>(date.year);
    *ce_month = static_cast<std::int32_t>(date.month);
    *ce_day = static_cast<std::int32_t>(date.day);
    return 1;
}

std::int32_t zdate_to_ce_date(zdate *rec, std::int32_t *ce_year, std::int32_t *ce_month,
                              std::int32_t *ce_day) {
    if (!set_jdn(rec)) return 0;  // the record carries the fault; outputs untouched
    if (jdn_to_ce_date(rec->jdn, ce_year, ce_month, ce_day) == 0) {
        return set_error(rec, ERR_CE_RANGE);
    }
    return 1;
}

}  // namespace zun::engine
