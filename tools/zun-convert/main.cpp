// zun-convert: converts zun dates given as text, or Julian Day Numbers, to
// zun dates, JDNs and Gregorian dates, and shows the month of a date.
// A command-line host of the library: it calls only the six exported functions.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "describe.hpp"
#include "zun.h"

namespace zun_convert {
namespace {

using Json = nlohmann::ordered_json;

// The tool's own status for a --jdn input that is not a JDN; not a code of
// the library.
constexpr const char *NOT_A_JDN = "NOT_A_JDN";

struct Options {
    bool json = false;
    bool jdn = false;
    bool month = false;
};

// The outcome of converting one input.
struct Outcome {
    std::string input;
    zdate rec{};              // the record as the library left it
    bool converted = false;   // every step succeeded
    bool date_known = false;  // rec holds a day with its JDN and day of cycle
    bool not_a_jdn = false;   // a --jdn input that is no 32-bit integer
    std::int32_t ce_year = 0, ce_month = 0, ce_day = 0;
};

// Reads a JDN: optional '+' or '-' and decimal digits, nothing else but
// surrounding spaces or tabs, within the signed 32-bit range.
std::optional<std::int32_t> read_jdn(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

Outcome convert_text(const std::string &text) {
    Outcome out;
    out.input = text;
    if (zdate_str_to_zdate(text.c_str(), &out.rec) == 0) return out;
    out.converted = zdate_to_ce_date(&out.rec, &out.ce_year, &out.ce_month, &out.ce_day) == 1;
    // A day before the first Gregorian date still has its JDN.
    out.date_known = out.converted || out.rec.error == ERR_CE_RANGE;
    return out;
}

Outcome convert_jdn(const std::string &text) {
    Outcome out;
    out.input = text;
    const auto jdn = read_jdn(text);
    if (!jdn) {
        out.not_a_jdn = true;
        return out;
    }
    out.rec.jdn = *jdn;
    jdn_to_zdate(&out.rec);
    out.date_known = true;
    // The Gregorian step converts the date again; it refuses cycles beyond
    // the conversion's range and days before 1 March -4800, and keeps the JDN.
    out.converted = zdate_to_ce_date(&out.rec, &out.ce_year, &out.ce_month, &out.ce_day) == 1;
    return out;
}

std::string not_a_jdn_message() {
    return "not an integer JDN from " + std::to_string(std::numeric_limits<std::int32_t>::min()) +
           " to " + std::to_string(std::numeric_limits<std::int32_t>::max());
}

std::string message_of(const Outcome &out, const Options &options) {
    if (out.not_a_jdn) return not_a_jdn_message();
    std::string message = refusal_message(out.rec, out.input);
    // From a JDN, the zun date is news to the reader.
    if (options.jdn && out.date_known) message = date_text(out.rec) + ": " + message;
    return message;
}

void add_date(Json &j, const zdate &rec) {
    j["date"] = date_text(rec);
    j["cycle"] = rec.cycle;
    j["year"] = rec.year;
    j["month"] = rec.month;
    j["day"] = rec.day;
    j["day_of_cycle"] = rec.day_of_cycle;
    j["jdn"] = rec.jdn;
}

// One line of JSON, valid whatever bytes the input holds: bytes that are not
// UTF-8 are replaced by U+FFFD, and all output is ASCII.
std::string dump(const Json &j) { return j.dump(-1, ' ', true, Json::error_handler_t::replace); }

void add_status(Json &j, const Outcome &out, const Options &options) {
    if (out.not_a_jdn) {
        j["status"] = NOT_A_JDN;
    } else {
        j["status"] = status_name(out.rec.error);
        j["code"] = out.rec.error;
    }
    if (!out.converted) j["message"] = message_of(out, options);
}

void print_conversion(const Outcome &out, const Options &options) {
    if (options.json) {
        Json j;
        j["input"] = out.input;
        add_status(j, out, options);
        if (out.date_known) add_date(j, out.rec);
        if (out.converted) j["gregorian"] = iso_date(out.ce_year, out.ce_month, out.ce_day);
        std::cout << dump(j) << '\n';
    } else if (out.converted) {
        std::cout << visible_text(out.input) << '\t' << date_text(out.rec) << '\t'
                  << out.rec.day_of_cycle << '\t' << out.rec.jdn << '\t'
                  << iso_date(out.ce_year, out.ce_month, out.ce_day) << '\n';
    } else {
        std::cout << visible_text(out.input) << '\t'
                  << (out.not_a_jdn ? NOT_A_JDN : status_name(out.rec.error)) << '\t'
                  << message_of(out, options) << '\n';
    }
}

// One day of a month table; gregorian is empty before the first Gregorian date.
struct MonthDay {
    zdate rec;
    std::string gregorian;
};

std::string pad(std::string text, std::size_t width, bool right) {
    if (text.size() >= width) return text;
    const std::string fill(width - text.size(), ' ');
    return right ? fill + text : text + fill;
}

void print_month_table(const Outcome &out, const std::vector<MonthDay> &days, bool long_year) {
    const zdate &rec = out.rec;
    std::cout << "cycle " << rec.cycle << ", year " << rec.year << ", month " << rec.month << ": "
              << days.size() << " days; year " << rec.year << " is "
              << (long_year ? "long (13 months)" : "short (12 months)") << '\n';

    const std::vector<std::string> headers{"day", "day_of_cycle", "jdn", "gregorian"};
    std::vector<std::vector<std::string>> rows;
    for (const MonthDay &d : days) {
        rows.push_back({std::to_string(d.rec.day), std::to_string(d.rec.day_of_cycle),
                        std::to_string(d.rec.jdn), d.gregorian.empty() ? "-" : d.gregorian});
    }
    std::vector<std::size_t> widths;
    for (const std::string &h : headers) widths.push_back(h.size());
    for (const auto &row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
    }
    // Numbers align right, texts left; a '*' marks the day asked for.
    const std::vector<bool> right{true, true, true, false};
    auto print_row = [&](const std::vector<std::string> &cells, bool marked) {
        std::string line = marked ? "*" : " ";
        for (std::size_t i = 0; i < cells.size(); ++i) {
            line +=
                "  " + pad(cells[i], i + 1 < cells.size() || right[i] ? widths[i] : 0, right[i]);
        }
        std::cout << line << '\n';
    };
    print_row(headers, false);
    for (std::size_t i = 0; i < rows.size(); ++i) print_row(rows[i], days[i].rec.day == rec.day);
}

// Returns false when the month could not be shown (the input was refused).
bool print_month(const std::string &input, const Options &options, bool first_block) {
    Outcome out;
    out.input = input;
    bool have_date = false;
    if (options.jdn) {
        if (const auto jdn = read_jdn(input)) {
            out.rec.jdn = *jdn;
            jdn_to_zdate(&out.rec);
            out.date_known = have_date = true;
        } else {
            out.not_a_jdn = true;
        }
    } else {
        have_date = zdate_str_to_zdate(input.c_str(), &out.rec) == 1;
    }
    // The day numbers of the month need a cycle that converts.
    if (have_date) {
        zdate check = out.rec;
        if (zdate_to_jdn(&check) == 0 && check.valid == 0) {
            out.rec.valid = 0;
            out.rec.error = check.error;
            have_date = false;
        }
    }
    if (!options.json && !first_block) std::cout << '\n';
    if (!have_date) {
        print_conversion(out, options);
        return false;
    }

    zdate month = out.rec;
    const std::int32_t length = zmonth_length(&month);
    const bool long_year = is_long_zun_year(out.rec.year) == 1;
    std::vector<MonthDay> days;
    for (std::int32_t day = 1; day <= length; ++day) {
        MonthDay d{out.rec, {}};
        d.rec.day = day;
        std::int32_t y = 0, m = 0, dd = 0;
        if (zdate_to_ce_date(&d.rec, &y, &m, &dd) == 1) d.gregorian = iso_date(y, m, dd);
        days.push_back(d);
    }

    if (!options.json) {
        print_month_table(out, days, long_year);
        return true;
    }
    Json j;
    j["input"] = input;
    j["status"] = status_name(ERR_NONE);
    j["code"] = ERR_NONE;
    j["cycle"] = out.rec.cycle;
    j["year"] = out.rec.year;
    j["month"] = out.rec.month;
    j["day"] = out.rec.day;
    j["length"] = length;
    j["long_year"] = long_year;
    Json list = Json::array();
    for (const MonthDay &d : days) {
        Json e;
        e["day"] = d.rec.day;
        e["date"] = date_text(d.rec);
        e["day_of_cycle"] = d.rec.day_of_cycle;
        e["jdn"] = d.rec.jdn;
        e["gregorian"] = d.gregorian.empty() ? Json(nullptr) : Json(d.gregorian);
        list.push_back(e);
    }
    j["days"] = list;
    std::cout << dump(j) << '\n';
    return true;
}

// Converts one input; returns false when it was refused.
bool handle(const std::string &input, const Options &options, bool first) {
    if (options.month) return print_month(input, options, first);
    const Outcome out = options.jdn ? convert_jdn(input) : convert_text(input);
    print_conversion(out, options);
    return out.converted;
}

// The text after the options of --help; the status names in it come from zun.h.
std::string footer() {
    return R"(Inputs:
  Each INPUT is a zun date text: year-month-day in cycle 5 (540-1-1),
  cycle-year-month-day (5-540-1-1) or a negative cycle (-5-540-1-1); the
  library decides by the count of '-' in the text. With --jdn each INPUT is
  a Julian Day Number instead: an integer from -2147483648 to 2147483647,
  optional sign, decimal digits only; anything else is refused as NOT_A_JDN.
  An input that begins with '-' and a letter needs '--' before it.
  With no INPUT, one input is read from each line of standard input (a
  carriage return before the line feed is dropped; a NUL byte ends a text,
  as for every host of the library).

Output:
  One line for each input, tab-separated, after a header line:
    input  date  day_of_cycle  jdn  gregorian
  date is cycle-year-month-day; gregorian is the proleptic Gregorian date in
  ISO 8601 form with astronomical years (year 0 exists; -0226-02-01, and
  +1465002-10-17 beyond year 9999). Bytes of the input that are not
  printable ASCII are shown as \t, \n, \r, \\ or \xNN.
  A refused input gets the line  input  STATUS  message , where STATUS names
  the library's status code ()" +
           status_name(ERR_DAY_RANGE) + ", " + status_name(ERR_CE_RANGE) + R"(, ...); with --jdn
  the message begins with the zun date of the JDN.
  --json prints one JSON object per input instead, with the fields input,
  status, code, and date, cycle, year, month, day, day_of_cycle, jdn and
  gregorian when known, or message when refused. Bytes that are not UTF-8
  become U+FFFD; every line is valid JSON.
  --month prints, for each input, the month that holds it: a heading with
  the month's length and whether the year is long, then one row for each day
  with its day of the cycle, JDN and Gregorian date ('-' before
  1 March -4800); '*' marks the day given.

Exit status:
  0 every input converted, 1 at least one input refused, 2 usage error or
  output that could not be written.)";
}

// The exit status, once the output is written out: output that could not be
// written (a full disk, a closed pipe) is a failure, never a success.
int finish(int status) {
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "zun-convert: cannot write the output\n";
        return 2;
    }
    return status;
}

int run(int argc, char **argv) {
    CLI::App app{"Converts zun dates to Julian Day Numbers and Gregorian dates, and back.",
                 "zun-convert"};
    Options options;
    std::vector<std::string> inputs;
    // Flags take no value: "--month=5-540-1-1" is a usage error, not a quiet "off".
    app.add_flag("--json", options.json, "Print one JSON object per input")
        ->disable_flag_override();
    app.add_flag("--jdn", options.jdn, "The inputs are Julian Day Numbers, converted to zun dates")
        ->disable_flag_override();
    app.add_flag("--month", options.month, "Show the month that holds each input, day by day")
        ->disable_flag_override();
    app.add_option("INPUT", inputs, "Dates to convert (none: read standard input, one per line)");
    app.set_version_flag("--version",
                         "zun-convert (zun) " + std::to_string(ZUN_VERSION_MAJOR) + "." +
                             std::to_string(ZUN_VERSION_MINOR) + "." +
                             std::to_string(ZUN_VERSION_PATCH),
                         "Print the library's version and exit");
    app.footer(footer());
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError &e) {
        return finish(app.exit(e) == 0 ? 0 : 2);  // --help and --version succeed
    }

    std::ios::sync_with_stdio(false);
    if (!options.json && !options.month) std::cout << "input\tdate\tday_of_cycle\tjdn\tgregorian\n";
    bool all_converted = true;
    bool first = true;
    auto each = [&](const std::string &input) {
        all_converted = handle(input, options, first) && all_converted;
        first = false;
    };
    if (!inputs.empty()) {
        for (const std::string &input : inputs) each(input);
    } else {
        std::string line;
        while (std::getline(std::cin, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            each(line);
        }
    }
    return finish(all_converted ? 0 : 1);
}

}  // namespace
}  // namespace zun_convert

int main(int argc, char **argv) { return zun_convert::run(argc, argv); }
