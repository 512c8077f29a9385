// The Gregorian date of a JDN, after Fliegel and Van Flandern. The steps run
// in 64 bits: in 32 bits 4 * L overflows above JDN 536802342, and every JDN
// that a zun date of cycles -3300 to 3300 yields must convert exactly.
#include "common_era.hpp"

#include "day_number.hpp"
#include "status.hpp"
#include "zun.h"

namespace zun::engine {
namespace {

// Days of 400 Gregorian years, and the offsets that move day 0 of the steps
// to 1 March of year -4800.
constexpr std::int64_t DAYS_400_YEARS = 146097;
constexpr std::int64_t DAYS_4000_YEARS_PLUS = 1461001;  // 4000 years of 365.25 days, + 1
constexpr std::int64_t DAYS_4_YEARS = 1461;
constexpr std::int64_t MONTH_SPAN_5 = 2447;  // 80 * 30.5875: 5-month pattern
constexpr std::int64_t SHIFT_TO_MARCH_4800 = 68569;
constexpr std::int64_t MONTH_STEP_SHIFT = 31;    // the month step counts days from 1 March, + 31
constexpr std::int64_t JANUARY_FROM_MARCH = 11;  // January is month 11 counted from March

// The steps, from a JDN of FIRST_CE_JDN or later to its proleptic Gregorian
// year (astronomical), month and day.
struct CeDate {
    std::int64_t year, month, day;
    constexpr bool operator==(const CeDate &) const = default;
};
constexpr CeDate ce_date_of(std::int32_t jdn) {
    std::int64_t l = std::int64_t{jdn} + SHIFT_TO_MARCH_4800;      // [36525, 2147552216]
    const std::int64_t n = 4 * l / DAYS_400_YEARS;                 // centuries since March -4900
    l -= (DAYS_400_YEARS * n + 3) / 4;                             // day of the century: [0, 36524]
    const std::int64_t i = 4000 * (l + 1) / DAYS_4000_YEARS_PLUS;  // year of the century: [0, 99]
    l = l - DAYS_4_YEARS * i / 4 + MONTH_STEP_SHIFT;               // day from 1 March, + 31
    const std::int64_t j = 80 * l / MONTH_SPAN_5;                  // month from March: [1, 12]
    const std::int64_t day = l - MONTH_SPAN_5 * j / 80;            // [1, 31]
    l = j / JANUARY_FROM_MARCH;                                    // 1 for January and February
    const std::int64_t month = j + 2 - 12 * l;                     // [1, 12]
    const std::int64_t year = 100 * (n - 49) + i + l;              // [-4800, 5874898]
    return {year, month, day};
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
    engine::zdate_to_jdn(rec);
    if (rec->valid == 0) return 0;  // the record carries the fault; outputs untouched
    if (jdn_to_ce_date(rec->jdn, ce_year, ce_month, ce_day) == 0) {
        return set_error(rec, ERR_CE_RANGE);
    }
    return 1;
}

}  // namespace zun::engine
