// Reading a date text into a record.
#pragma once

#include <cstdint>

#include "zun.h"

namespace zun::engine {

// The cycle of a date text that names no cycle (it begins on JDN 2255441).
inline constexpr std::int32_t DEFAULT_CYCLE = 5;

// Reads the numbers of text into rec's cycle, year, month and day and
// validates them; 1 for a valid date, else 0. A null rec yields 0 and writes
// nothing; a null text reads as the empty text.
std::int32_t zdate_str_to_zdate(const char *text, zdate *rec);

// The same reading, character by character, for every text: what
// zdate_str_to_zdate does for all but the plain texts it reads faster, and
// the reference it is tested against.
std::int32_t read_date_text(const char *text, zdate *rec);

}  // namespace zun::engine
