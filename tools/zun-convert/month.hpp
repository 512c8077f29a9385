// --month: the month that holds an input, as a table or as JSON.
#pragma once

#include <string_view>

#include "convert.hpp"
#include "output.hpp"

namespace zun_convert {

// c_text holds the bytes of input followed by a NUL. Returns false when the
// month could not be shown (the input was refused).
bool print_month(Output &output, std::string_view input, const char *c_text,
                 const Options &options);

}  // namespace zun_convert
