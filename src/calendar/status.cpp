#include "status.hpp"

namespace zun::engine {

std::int32_t set_error(zdate *rec, std::int32_t code) {
    rec->error = code;
    rec->valid = 0;
    return 0;
}

}  // namespace zun::engine
