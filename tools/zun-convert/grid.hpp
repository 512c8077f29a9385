// A month drawn as a grid of weeks, Monday to Sunday, as a wall calendar
// shows it: what --month and --year print.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zun.h"

namespace zun_convert {

// The columns of a month's grid: seven days of two columns, a space between.
constexpr std::size_t GRID_WIDTH = 7 * 2 + 6;

// The year of rec as a year text reads: "540" in the cycle that a date text
// names by default, "1-495" or "-5-540" in another.
std::string year_text(const zdate &rec);

// text in the middle of width columns (a column left over goes to the
// right), or text alone when it is no narrower.
std::string centred(std::string_view text, std::size_t width);

// The lines of the grid of rec's month (rec's cycle, year and month; the
// date converts): its title centred, the weekday heading "Mo Tu We Th Fr Sa
// Su", then a line for each week, at least `weeks` of them (blank lines after
// the last week). Every line is GRID_WIDTH columns wide. The day whose JDN is
// `marked` (today on a terminal) is shown in reverse video.
std::vector<std::string> month_grid(const zdate &rec, std::string_view title,
                                    std::optional<std::int32_t> marked, std::size_t weeks = 0);

// The weeks (lines of days) of rec's month: 4 to 6.
std::size_t month_weeks(const zdate &rec);

// line without the spaces at its end.
std::string_view without_trailing_spaces(std::string_view line);

}  // namespace zun_convert
