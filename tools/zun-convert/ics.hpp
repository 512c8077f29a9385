// --ics: a zun year as a calendar file (iCalendar, RFC 5545) that calendar
// applications import: an all-day event for each day, or for the first day of
// each month, whose summary is the zun date written by a pattern.
#pragma once

#include <string>
#include <string_view>

#include "output.hpp"

namespace zun_convert {

// The summary of each event when --format names none.
constexpr std::string_view ICS_DEFAULT_PATTERN = "%-d %B %Y";

// Why the year text of --ics names no year that a calendar file can hold, or
// nothing when it does. A year text is [cycle-]year as a date text begins
// ("540" in cycle 5, "5-540", "-5-540"), digits only. Its days need Gregorian
// dates, and of years 0000 to 9999: a calendar file writes four digits.
std::string ics_year_fault(const std::string &text);

// Why a pattern (good for --format) cannot write a summary, or nothing: a
// calendar's text is UTF-8 without control characters but the tab.
std::string ics_pattern_fault(std::string_view pattern);

// The time the events are stamped with (DTSTAMP), in UTC, "20240101T120000Z":
// SOURCE_DATE_EPOCH's when it is set (seconds since 1970, for output that
// is the same on every run), else now. Throws std::runtime_error when
// SOURCE_DATE_EPOCH is no such count, or one past 9999.
std::string ics_timestamp();

// Writes the calendar of the year (good by ics_year_fault), each summary
// written by pattern (good by ics_pattern_fault): an event for each day, or
// with months for the first day of each month.
void write_ics(Output &output, const std::string &year, const std::string &pattern, bool months,
               std::string_view stamp);

}  // namespace zun_convert
