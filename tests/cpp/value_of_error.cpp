// value() of a result that holds an error, in a program built without
// exceptions: it says which error on standard error and aborts.
#include "zun.hpp"

int main() {
    const zun::result<std::int32_t> refused = zun::to_jdn({5, 540, 1, 31});
    return refused.value();
}
