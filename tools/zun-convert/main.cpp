// zun-convert: converts zun dates given as text, Julian Day Numbers or
// Gregorian dates (or today's date) to zun dates, JDNs and Gregorian dates,
// moves them by years, months and days, writes them by a pattern, and shows
// the month of a date. A command-line host of the library: it calls only the
// exported functions, and formats through zun_format.h on top of them.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <iostream>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "convert.hpp"
#include "describe.hpp"
#include "duration.hpp"
#include "ics.hpp"
#include "input.hpp"
#include "zun_lines.h"
#include "output.hpp"
#include "zun.h"
#include "zun_format.h"
#include "zun_gregorian.h"
#include "zun_parse.h"
#include "zun_text.h"

namespace zun_convert {
namespace {

// The threads to convert standard input with: one where lines go out one by
// one (--line-buffered, a terminal) and for --month; else as asked, or one
// for each processor up to DEFAULT_MAX_THREADS (beyond, reading and writing
// the blocks on one thread leaves little to gain).
constexpr unsigned DEFAULT_MAX_THREADS = 8;

unsigned conversion_threads(const Options &options, bool line_buffered) {
    if (line_buffered || options.month) return 1;
    if (options.threads != 0) return options.threads;
    return std::clamp(std::thread::hardware_concurrency(), 1u, DEFAULT_MAX_THREADS);
}

// The most of a bad pattern that its message quotes.
constexpr std::size_t QUOTED_PATTERN_BYTES = 64;

// Why a pattern cannot serve --format, or nothing when it can: the fault that
// zun_format_check finds, or a line end (a line feed or a carriage return),
// which would give an input two lines when they are read back.
std::string pattern_fault(const std::string &pattern) {
    const int check = zun_format_check(pattern.c_str());
    if (check == 0 &&
        std::none_of(pattern.begin(), pattern.end(), [](char c) { return zun_is_line_end(c); })) {
        return {};
    }
    const std::string_view quoted = std::string_view(pattern).substr(0, QUOTED_PATTERN_BYTES);
    std::string fault = "invalid pattern \"" +
                        words<visible_text_room(QUOTED_PATTERN_BYTES)>(
                            [&](Cursor &c) { put_visible_text(c, quoted); }) +
                        "\": ";
    if (check < 0) {
        return fault + zun_format_error_name(-check) + ", " + zun_format_error_message(-check);
    }
    return fault + "a line end (line feed or carriage return) would split the line of an input";
}

// Why a pattern cannot read dates, or nothing when it can: a fault of its own
// (zun_format_check's) or one that names no whole date, in zun_parse_describe's
// words, with the pattern quoted as --format quotes it.
std::string reading_pattern_fault(const std::string &pattern) {
    zdate rec{};
    if (zun_parse("", pattern.c_str(), &rec) == 1 ||
        (rec.error != ERR_PATTERN_INCOMPLETE && zun_format_check(pattern.c_str()) == 0)) {
        return {};
    }
    char message[ZUN_MESSAGE_SIZE];
    const std::size_t length = zun_parse_describe(message, sizeof message, "", pattern.c_str());
    const std::string_view quoted = std::string_view(pattern).substr(0, QUOTED_PATTERN_BYTES);
    return "invalid pattern \"" + words<visible_text_room(QUOTED_PATTERN_BYTES)>([&](Cursor &c) {
               put_visible_text(c, quoted);
           }) +
           "\": " + std::string(message, length);
}

// The text after the options of --help: the forms of an input, and where the
// rest is told (the manual page, and docs/zun-convert.md in the source tree).
constexpr const char *FOOTER = R"(Inputs:
  Each INPUT is a zun date text: year-month-day in cycle 5 (540-1-1),
  cycle-year-month-day (5-540-1-1) or a negative cycle (-5-540-1-1).
  With --jdn, a Julian Day Number: an integer from -2147483648 to 2147483647.
  With --gregorian, a proleptic Gregorian date in ISO 8601 form with
  astronomical years: YYYY-MM-DD (2001-01-24, 0000-01-01), or a '+' or '-'
  and at least four digits of the year (-4713-11-24, +10000-01-01).
  An INPUT that begins with '-' and no digit needs '--' before it.
  With no INPUT, one input is read from each line of standard input.

The output, its statuses, the exit status and examples are in the manual
page: man zun-convert.)";

// Today's Gregorian date as ISO 8601 text: in UTC, or with `local` in the
// machine's time zone.
std::string today(bool local) {
    std::int32_t year = 0, month = 0, day = 0;
    if (local) {
        const std::time_t now = std::time(nullptr);
        std::tm parts{};
        if (localtime_r(&now, &parts) == nullptr) {
            throw std::runtime_error("cannot tell the local date: " +
                                     std::string(std::strerror(errno)));
        }
        year = parts.tm_year + 1900;
        month = parts.tm_mon + 1;
        day = parts.tm_mday;
    } else {
        const std::chrono::year_month_day date{
            std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
        year = static_cast<std::int32_t>(static_cast<int>(date.year()));
        month = static_cast<std::int32_t>(static_cast<unsigned>(date.month()));
        day = static_cast<std::int32_t>(static_cast<unsigned>(date.day()));
    }
    return words([&](Cursor &c) { put_iso_date(c, year, month, day); });
}

// The JDN of today's date in the machine's time zone, as date(1) tells it:
// the day that a calendar grid on a terminal marks.
std::int32_t local_today_jdn() {
    const std::string date = today(true);
    std::int64_t year = 0;
    std::int32_t month = 0, day = 0;
    zun_read_iso_date(date.c_str(), &year, &month, &day);
    return static_cast<std::int32_t>(zun_gregorian_to_jdn(year, month, day));
}

// CLI11's message for a usage error, each line begun with the tool's name.
std::string usage_message(const CLI::App *, const CLI::Error &e) {
    std::string message;
    std::string_view text = e.what();
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        message += "zun-convert: " + std::string(text.substr(0, end)) + "\n";
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return message + "zun-convert: see zun-convert --help\n";
}

// The exit status of --help, --version or a usage error, once CLI11's text is
// written out: output that could not be written is a failure, never a success.
int finish(int status) {
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "zun-convert: cannot write the output\n";
        return 2;
    }
    return status;
}

// CLI11 takes "--json=" for "--json"; an empty value is refused like any
// other, as "--json=1" is.
void refuse_empty_flag_values(const CLI::App &app, int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") return;
        if (arg.size() < 2 || arg.back() != '=') continue;
        const std::string name(arg.substr(0, arg.size() - 1));
        const CLI::Option *option = app.get_option_no_throw(name);
        if (option != nullptr && option->get_expected_max() == 0) {
            throw CLI::ArgumentMismatch::FlagOverride(option->get_name());
        }
    }
}

// Whether an argument before any "--" begins with '-' and names no option:
// a date text such as --1-2-3 or -+5-1-1-1, taken for an option. The value
// of an option (--add -2m, --format -%Y) is none.
bool has_unknown_dash_argument(const CLI::App &app, int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") return false;
        if (arg.size() < 2 || arg.front() != '-') continue;
        const std::size_t equals = arg.find('=');
        const CLI::Option *option = app.get_option_no_throw(std::string(arg.substr(0, equals)));
        if (option == nullptr) return true;
        if (equals == std::string_view::npos && option->get_expected_max() > 0) ++i;
    }
    return false;
}

int run(int argc, char **argv) {
    CLI::App app{"Converts zun dates to Julian Day Numbers and Gregorian dates, and back.",
                 "zun-convert"};
    Options options;
    std::vector<std::string> inputs;
    // Flags take no value: "--month=5-540-1-1" is a usage error, not a quiet "off".
    CLI::Option *json = app.add_flag("--json", options.json, "Print one JSON object per input")
                            ->disable_flag_override();
    CLI::Option *jdn = app.add_flag("--jdn", options.jdn,
                                    "The inputs are Julian Day Numbers, converted to zun dates")
                           ->disable_flag_override();
    CLI::Option *gregorian =
        app.add_flag("--gregorian", options.gregorian,
                     "The inputs are ISO 8601 Gregorian dates (2001-01-24) or date-times "
                     "(2001-01-24T10:00:00Z), converted to zun dates")
            ->disable_flag_override()
            ->excludes(jdn);
    bool today_asked = false, local = false, utc = false;
    CLI::Option *today_flag =
        app.add_flag("--today", today_asked,
                     "Convert today's date in the machine's time zone, as date(1) tells it; "
                     "takes no INPUT")
            ->disable_flag_override()
            ->excludes(jdn)
            ->excludes(gregorian);
    CLI::Option *local_flag =
        app.add_flag("--local", local, "With --today: in the machine's time zone (the default)")
            ->disable_flag_override()
            ->needs(today_flag);
    app.add_flag("-u,--utc", utc, "With --today: today's date in UTC")
        ->disable_flag_override()
        ->needs(today_flag)
        ->excludes(local_flag);
    CLI::Option *lenient =
        app.add_flag("--lenient", options.lenient,
                     "Read date texts as the library does, also with spaces, signs or bytes "
                     "after the day (540-1-1x); by default a text must be "
                     "[-]cycle-year-month-day or year-month-day")
            ->disable_flag_override()
            ->excludes(jdn)
            ->excludes(gregorian)
            ->excludes(today_flag);
    CLI::Option *pattern_option =
        app.add_option("--pattern", options.pattern,
                       "Read each input by PATTERN, as --format writes it (\"1 Astarte 540\" by "
                       "\"%-d %B %Y\"): the whole input matches it")
            ->type_name("PATTERN")
            ->excludes(lenient)
            ->excludes(jdn)
            ->excludes(gregorian)
            ->excludes(today_flag);
    CLI::Option *month =
        app.add_flag("--month", options.month,
                     "Show the month that holds each input as a grid of weeks, Monday first")
            ->disable_flag_override();
    CLI::Option *year = app.add_flag("--year", options.whole_year,
                                     "Show the year that holds each input: its months three across")
                            ->disable_flag_override()
                            ->excludes(month);
    app.add_flag("--list", options.list,
                 "With --month: the month as a table, a row for each day with its JDN and "
                 "Gregorian date")
        ->disable_flag_override()
        ->needs(month)
        ->excludes(json);
    CLI::Option *format =
        app.add_option("--format", options.format,
                       "Write the date of each input by PATTERN, one line per input (with "
                       "--ics, the summary of each event)")
            ->type_name("PATTERN")
            ->check(CLI::Validator([](std::string &pattern) { return pattern_fault(pattern); }, "",
                                   "pattern"))
            ->excludes(json)
            ->excludes(month)
            ->excludes(year);
    std::string duration;
    CLI::Option *add =
        app.add_option("--add", duration,
                       "Move the date of each input by DURATION: years (y), then months (m), then "
                       "days (d), such as 1y, -2m or 1y2m-3d")
            ->type_name("DURATION")
            ->check(CLI::Validator(
                [](std::string &text) {
                    Duration unused;
                    std::string fault;
                    read_duration(text, unused, fault);
                    return fault;
                },
                "", "duration"));
    app.add_flag("--line-buffered", options.line_buffered,
                 "Write each line at once, not in blocks (always so on a terminal)")
        ->disable_flag_override();
    app.add_option(
           "--threads", options.threads,
           "Convert standard input on N threads at once, in blocks of lines, in the order of the "
           "input (default 0: one for each processor, at most 8; always 1 with "
           "--line-buffered, on a terminal and with --month)")
        ->type_name("N")
        ->check(CLI::Range(0u, 1024u));
    std::string ics_year;
    bool ics_months = false;
    CLI::Option *ics =
        app.add_option(
               "--ics", ics_year,
               "Write the zun year YEAR ([cycle-]year: 540, 5-540) as an iCalendar file, an "
               "all-day event for each day; takes no INPUT")
            ->type_name("YEAR")
            ->check(
                CLI::Validator([](std::string &text) { return ics_year_fault(text); }, "", "year"))
            ->excludes(json)
            ->excludes(month)
            ->excludes(year)
            ->excludes(jdn)
            ->excludes(gregorian)
            ->excludes(today_flag)
            ->excludes(add);
    app.add_flag("--ics-months", ics_months,
                 "With --ics: an event for the first day of each month, not for each day")
        ->disable_flag_override()
        ->needs(ics);
    app.add_option("INPUT", inputs, "Dates to convert (none: read standard input, one per line)")
        ->excludes(today_flag)
        ->excludes(ics);
    app.set_version_flag("-V,--version",
                         "zun-convert (zun) " + std::to_string(ZUN_VERSION_MAJOR) + "." +
                             std::to_string(ZUN_VERSION_MINOR) + "." +
                             std::to_string(ZUN_VERSION_PATCH),
                         "Print the library's version and exit");
    app.footer(FOOTER);
    app.failure_message(usage_message);
    try {
        refuse_empty_flag_values(app, argc, argv);
        app.parse(argc, argv);
    } catch (const CLI::ParseError &e) {
        const int status = app.exit(e);  // --help and --version succeed
        if (status != 0 && has_unknown_dash_argument(app, argc, argv)) {
            std::cerr << "zun-convert: put -- before inputs that begin with '-': zun-convert -- "
                         "--1-2-3\n";
        }
        return finish(status == 0 ? 0 : 2);
    }
    options.formatted = format->count() > 0;
    options.by_pattern = pattern_option->count() > 0;
    if (options.by_pattern) {
        // A pattern that reads no date is a usage error before any output.
        if (const std::string fault = reading_pattern_fault(options.pattern); !fault.empty()) {
            std::cerr << "zun-convert: " << fault << "\nzun-convert: see zun-convert --help\n";
            return 2;
        }
    }
    // --year is a calendar of each input too, a year's in place of a month's.
    options.month = options.month || options.whole_year;
    const bool ics_asked = ics->count() > 0;
    const std::string ics_pattern =
        options.formatted ? options.format : std::string(ICS_DEFAULT_PATTERN);
    if (ics_asked) {
        if (const std::string fault = ics_pattern_fault(ics_pattern); !fault.empty()) {
            std::cerr << "zun-convert: --format: " << fault
                      << "\nzun-convert: see zun-convert --help\n";
            return 2;
        }
    }
    if (add->count() > 0) {
        // Read once more, into its counts: the check above found it good.
        Duration counts;
        std::string fault;
        read_duration(duration, counts, fault);
        options.add = counts;
    }
    if (today_asked) {
        // Today's date is one input, a Gregorian date; standard input is not read.
        options.gregorian = true;
        inputs.push_back(today(!utc));
    }

    const bool terminal = isatty(STDOUT_FILENO) == 1;
    // A grid marks today only where one reads it.
    if (options.month && !options.json && !options.list && terminal) {
        options.today_jdn = local_today_jdn();
    }
    const bool line_buffered = options.line_buffered || terminal;
    Output output(STDOUT_FILENO, line_buffered);
    if (!options.json && !options.month && !options.formatted && !ics_asked) {
        output.put(TSV_HEADER);
        output.end_of_input();
    }
    bool all_converted = true;
    int read_error = 0;
    if (ics_asked) {
        write_ics(output, ics_year, ics_pattern, ics_months, ics_timestamp());
    } else if (!inputs.empty()) {
        bool first = true;
        for (const std::string &input : inputs) {
            if (output.failed()) break;
            all_converted =
                handle(output, Line{input, input.size()}, options, first) && all_converted;
            first = false;
            output.end_of_input();
        }
    } else {
        BlockReader reader(STDIN_FILENO);
        all_converted =
            convert_stream(reader, output, options, conversion_threads(options, line_buffered));
        read_error = reader.error();
    }
    // Output that could not be written (a full disk) is a failure, never a
    // success; a closed pipe too, without a word: its reader is gone on purpose.
    if (!output.flush()) {
        if (output.error() != EPIPE) {
            std::cerr << "zun-convert: cannot write the output: " << std::strerror(output.error())
                      << '\n';
        }
        return 2;
    }
    // So is input that could not be read, also after some was converted.
    if (read_error != 0) {
        std::cerr << "zun-convert: cannot read the input: " << std::strerror(read_error) << '\n';
        return 2;
    }
    return all_converted ? 0 : 1;
}

}  // namespace
}  // namespace zun_convert

int main(int argc, char **argv) {
    // A closed pipe is a failed write (EPIPE), not a signal that ends the
    // tool: the status is then the same whether the caller ignores SIGPIPE or not.
    std::signal(SIGPIPE, SIG_IGN);
    // No exception leaves main: running out of memory, or a thread's failure,
    // is a message and status 2.
    try {
        return zun_convert::run(argc, argv);
    } catch (const std::bad_alloc &) {
        std::fputs("zun-convert: out of memory\n", stderr);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "zun-convert: %s\n", e.what());
    } catch (...) {
        std::fputs("zun-convert: unexpected failure\n", stderr);
    }
    return 2;
}
