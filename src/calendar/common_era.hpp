// JDN -> proleptic Gregorian date.
#pragma once

#include <cstdint>

#include "zun.h"

namespace zun::engine {

// The earliest JDN given a Gregorian date: 1 March of year -4800, where the
// steps of the conversion begin.
inline constexpr std::int32_t FIRST_CE_JDN = -32044;

// Writes the proleptic Gregorian year (astronomical), month and day of jdn
// and yields 1; yields 0 and writes nothing for a JDN below FIRST_CE_JDN.
std::int32_t jdn_to_ce_date(std::int32_t jdn, std::int32_t *ce_year, std::int32_t *ce_month,
                            std::int32_t *ce_day);

// zdate_to_jdn on rec, then the Gregorian date of its JDN through the three
// pointers (written on success only); 1 on success, 0 on failure.
std::int32_t zdate_to_ce_date(zdate *rec, std::int32_t *ce_year, std::int32_t *ce_month,
                              std::int32_t *ce_day);

}  // namespace zun::engine
