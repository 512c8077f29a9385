// The day-number conversion as the rules describe it, kept here as the
// baseline that the library is measured against: every conversion walks the
// years and months of the cycle, and every month length classifies its year
// afresh, writing the year as decimal text with snprintf("%ld").
#pragma once

#include <cstdint>

#include "zun.h"

namespace zun_bench {

// As zdate_to_jdn: the JDN of cycle, year, month and day, the same fields written.
std::int32_t walk_zdate_to_jdn(zdate *rec);

// As jdn_to_zdate: the date of rec->jdn, the same fields written.
std::int32_t walk_jdn_to_zdate(zdate *rec);

}  // namespace zun_bench
