// The conversion of zun-convert's inputs, one line of output (or a month's
// table) for each, and of a whole stream of them: what the tool runs on its
// arguments and standard input, and what the fuzz target runs on any bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "duration.hpp"
#include "input.hpp"
#include "output.hpp"
#include "zun.h"

namespace zun_convert {

// The tool's own statuses for an input, beside the library's codes (and not
// codes of the library): NOT_A_JDN for a --jdn input that is no 32-bit
// integer, NOT_A_GREGORIAN_DATE for a --gregorian input that is no ISO 8601
// date or names a day the Gregorian calendar lacks, LINE_TOO_LONG for an
// input longer than MAX_LINE_BYTES.
constexpr std::string_view NOT_A_JDN = "NOT_A_JDN";
constexpr std::string_view NOT_A_GREGORIAN_DATE = "NOT_A_GREGORIAN_DATE";
constexpr std::string_view LINE_TOO_LONG = ZUN_LINE_TOO_LONG;

// The columns of the tab-separated output, on its first line.
constexpr std::string_view TSV_HEADER =
    "input\tdate\tday_of_cycle\tjdn\tgregorian\tstatus\tmessage\n";

struct Options {
    bool json = false;
    bool jdn = false;
    bool gregorian = false;  // the inputs are ISO 8601 Gregorian dates or date-times
    // A date text is read strictly: of the form [-]cycle-year-month-day or
    // year-month-day, in the whole line; with --lenient, as the library reads it.
    bool lenient = false;
    bool by_pattern = false;  // --pattern: the inputs are read by `pattern`
    std::string pattern;      // a pattern that names a whole date (zun_parse.h)
    bool month = false;       // --month or --year: the calendar that holds each input
    // --year: the year's months, not one month; --list: the month as a table
    // of its days, not a grid; the day that a grid marks: today, on a terminal.
    bool whole_year = false;
    bool list = false;
    std::optional<std::int32_t> today_jdn;
    bool formatted = false;  // --format was given
    std::string format;      // its pattern, good by zun_format_check
    bool line_buffered = false;
    unsigned threads = 0;         // 0: one for each processor
    std::optional<Duration> add;  // --add: what moves each input's date
};

// The outcome of converting one input.
struct Outcome {
    std::string_view input;        // as shown: all of it, or the start of a line too long
    zdate rec{};                   // the record as the library left it
    bool converted = false;        // every step succeeded
    bool date_known = false;       // rec holds a day with its JDN and day of cycle
    std::string_view refusal;      // the tool's own status (NOT_A_JDN, ...), if refused so
    bool pattern_refused = false;  // --pattern: zun_parse refused the input
    std::uint64_t line_bytes = 0;  // LINE_TOO_LONG: the bytes of the input
    std::int32_t ce_year = 0, ce_month = 0, ce_day = 0;
    bool moved = false;    // --add moved the date: rec holds the date reached
    bool clamped = false;  // and moved its day (or month 13) to fit
    // --add reached a date beyond the cycles: the unit of the step that did
    // ("year", "month", "day") and its count; rec holds the date it started from.
    std::string_view beyond_unit;
    std::int32_t beyond_count = 0;
};

// Reads a JDN: optional '+' or '-' and decimal digits, nothing else but
// surrounding spaces or tabs, within the signed 32-bit range.
std::optional<std::int32_t> read_jdn(std::string_view text);

// The date of an input, into out: a JDN with --jdn, a Gregorian date with
// --gregorian, a text read by the pattern with --pattern, else a date text
// (c_text holds its bytes followed by a NUL); then moved by --add. False when
// it has none.
bool read_date(Outcome &out, std::string_view input, const char *c_text, const Options &options);

// The line of an outcome: its row, or its JSON object with --json.
void print_conversion(Output &output, const Outcome &out, const Options &options);

// Converts one input (its text a C text too: a NUL follows it) and writes its
// line, or its month; false when it was refused. first tells whether it is
// the first input.
bool handle(Output &output, const Line &line, const Options &options, bool first);

// Converts the lines of the input on `threads` threads (1: on this one), and
// writes their lines in the order of the input; false when any input was
// refused. Stops at the first failed write or read (output.failed(),
// reader.failed()).
bool convert_stream(BlockReader &reader, Output &output, const Options &options, unsigned threads);

}  // namespace zun_convert
