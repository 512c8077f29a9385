// set_error is inline in status.hpp, so that each check of a conversion
// compiles to two stores and no call. This file compiles that header on its
// own, with nothing before it, and checks the list of the codes it records.
#include "status.hpp"

namespace zun::engine {
namespace {

// The codes of zun.h's list are distinct, and only ERR_NONE is 0, so that a
// recorded failure never reads as another failure or as success.
#define ZUN_STATUS_VALUE_(value, name, message) (value),
constexpr std::int32_t CODES[] = {ZUN_STATUS_LIST(ZUN_STATUS_VALUE_)};
#undef ZUN_STATUS_VALUE_
constexpr bool codes_apart() {
    for (const std::int32_t a : CODES) {
        std::int32_t same = 0;
        for (const std::int32_t b : CODES) same += a == b ? 1 : 0;
        if (same != 1) return false;
    }
    return CODES[0] == ERR_NONE && ERR_NONE == 0;
}
static_assert(codes_apart(),
              "ZUN_STATUS_LIST must begin with ERR_NONE (0) and give each code its own value");

}  // namespace
}  // namespace zun::engine
