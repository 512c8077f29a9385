// Record comparisons shared by the fuzz targets.
#pragma once

#include <cstdint>
#include <cstring>

#include "zun.h"

namespace zun_fuzz {

// All eight fields equal, byte for byte.
inline bool same(const zdate &a, const zdate &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// rec as it should be when only valid and error were written.
inline zdate with_status(zdate rec, std::int32_t valid, std::int32_t error) {
    rec.valid = valid;
    rec.error = error;
    return rec;
}

}  // namespace zun_fuzz
