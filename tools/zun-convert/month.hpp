// --month and --year: the month (or year) that holds an input, as a grid of
// weeks, as a table of its days (--list) or as JSON.
#pragma once

#include <string_view>

#include "convert.hpp"
#include "output.hpp"

namespace zun_convert {

// c_text holds the bytes of input followed by a NUL. Returns false when the
// month could not be shown (the input was refused). With options.whole_year,
// the year (year.hpp).
bool print_month(Output &output, std::string_view input, const char *c_text,
                 const Options &options);

}  // namespace zun_convert
