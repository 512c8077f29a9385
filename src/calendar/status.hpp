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

// Its counterpart for a date judged valid: 1 in valid, ERR_NONE in error
// (the two fields side by side, one store), yields 1.
inline std::int32_t set_valid(zdate *rec) {
    rec->valid = 1;
    rec->error = ERR_NONE;
    return 1;
}

}  // namespace zun::engine
