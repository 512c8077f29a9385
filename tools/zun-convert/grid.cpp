// A month as a grid of weeks; see grid.hpp.
#include "grid.hpp"

#include <algorithm>

#include "zun_format.h"

namespace zun_convert {
namespace {

// The weekdays' headings, Monday first: the first two letters of their
// English names, as zun_format.h lists them by ISO number.
#define ZUN_CONVERT_WEEKDAY_HEADING(number, name) std::string_view(name).substr(0, 2),
constexpr std::string_view WEEKDAY_HEADINGS[] = {ZUN_WEEKDAY_LIST(ZUN_CONVERT_WEEKDAY_HEADING)};
#undef ZUN_CONVERT_WEEKDAY_HEADING

// Reverse video on and off (ECMA-48 SGR 7 and 27): how a terminal's calendar
// shows today.
constexpr std::string_view REVERSE_ON = "\x1b[7m";
constexpr std::string_view REVERSE_OFF = "\x1b[27m";

// The first day of rec's month and where it falls in its week.
struct MonthStart {
    std::int32_t jdn;
    std::int32_t length;  // 28 to 31
    std::int32_t column;  // of the first day, 0 (Monday) to 6 (Sunday)
};

MonthStart month_start(const zdate &rec) {
    zdate first = rec;
    first.day = 1;
    const std::int32_t jdn = zdate_to_jdn(&first);
    zdate month = rec;
    return {jdn, zmonth_length(&month), zun_weekday(jdn) - 1};
}

std::string padded(std::string line, std::size_t width) {
    if (line.size() < width) line.append(width - line.size(), ' ');
    return line;
}

}  // namespace

std::string year_text(const zdate &rec) {
    char text[ZUN_FORMAT_MAX_TEXT + 1];
    const char *pattern = rec.cycle == ZUN_DEFAULT_CYCLE ? "%Y" : "%K-%Y";
    const int length = zun_format(text, sizeof text, pattern, &rec);
    return std::string(text, static_cast<std::size_t>(std::max(length, 0)));
}

std::string centred(std::string_view text, std::size_t width) {
    if (text.size() >= width) return std::string(text);
    return std::string((width - text.size()) / 2, ' ') + std::string(text);
}

std::size_t month_weeks(const zdate &rec) {
    const MonthStart start = month_start(rec);
    // [4, 6]: 28 days from a Monday fill four weeks, 31 from a Saturday six.
    return static_cast<std::size_t>((start.column + start.length + 6) / 7);
}

std::vector<std::string> month_grid(const zdate &rec, std::string_view title,
                                    std::optional<std::int32_t> marked, std::size_t weeks) {
    const MonthStart start = month_start(rec);
    std::vector<std::string> lines{padded(centred(title, GRID_WIDTH), GRID_WIDTH)};
    std::string heading;
    for (const std::string_view name : WEEKDAY_HEADINGS) {
        if (!heading.empty()) heading += ' ';
        heading += name;
    }
    lines.push_back(heading);
    weeks = std::max(weeks, month_weeks(rec));
    for (std::size_t week = 0; week < weeks; ++week) {
        std::string line;
        for (std::int32_t column = 0; column < 7; ++column) {
            if (column > 0) line += ' ';
            // [-5, 42]: the day of the month in this cell, outside it before
            // the first day and after the last.
            const std::int32_t day =
                static_cast<std::int32_t>(week) * 7 + column - start.column + 1;
            if (day < 1 || day > start.length) {
                line += "  ";
                continue;
            }
            const std::string cell = (day < 10 ? " " : "") + std::to_string(day);
            const bool mark = marked.has_value() && *marked == start.jdn + day - 1;
            line += mark ? std::string(REVERSE_ON) + cell + std::string(REVERSE_OFF) : cell;
        }
        lines.push_back(line);
    }
    return lines;
}

std::string_view without_trailing_spaces(std::string_view line) {
    const std::size_t end = line.find_last_not_of(' ');
    return line.substr(0, end == std::string_view::npos ? 0 : end + 1);
}

}  // namespace zun_convert
