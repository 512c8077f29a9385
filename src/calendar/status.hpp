// The one way a failure is recorded in a date record.
#pragma once

#include <cstdint>

#include "zun.h"

namespace zun::engine {

// Stores code in error and 0 in valid, writes nothing else, yields 0.
std::int32_t set_error(zdate *rec, std::int32_t code);

}  // namespace zun::engine
