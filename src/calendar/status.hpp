// The one way a failure is recorded in a date record.
#pragma once

#include <cstdint>

#include "zun.h"

namespace zun::engine {

// Stores code in error and 0 in valid, writes nothing else, yields 0. Inline,
// so that a conversion's checks compile to stores and no call.
inline std::int32_t set_error(zdate *rec, std::int32_t code) {
    rec->error = code;
    rec->valid = 0;
    return 0;
}

}  // namespace zun::engine
