// --year: the year that holds an input, its months three across as grids of
// weeks, or as JSON.
#pragma once

#include "convert.hpp"
#include "output.hpp"

namespace zun_convert {

// out holds a date that converts (print_month checked it).
void print_year(Output &output, const Outcome &out, const Options &options);

}  // namespace zun_convert
