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
#include "output.hpp"
#include "zun.h"
#include "zun_format.h"
#include "zun_gregorian.h"
#include "zun_lines.h"
#include "zun_parse.h"
#include "zun_text.h"

namespace zun_convert {
namespace {

// The threads to convert standard input with: one where lines go out one by
// one (--line-buffered, a terminal) and for --month; else as asked, or one
// for each processor up to DEFAULT_MAX_THREADS (beyond, reading and writing
// the blocks on one thread leaves little to gain).
constexpr unsigned DEFAULT_MAX_THREADS = 8;

// The most threads that --threads takes.
constexpr unsigned long MAX_THREADS = 1024;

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
  An INPUT that begins with '-' not followed by a digit needs '--' before it.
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

// A usage error's message, each line begun with the tool's name, and where
// the options are told.
std::string usage_message(std::string_view text) {
    std::string message;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        message += "zun-convert: " + std::string(text.substr(0, end)) + "\n";
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return message + "zun-convert: see zun-convert --help\n";
}

// A usage error that CLI11 finds while it reads the command line: by then
// the tool's own checks (command_line_fault) have refused what CLI11 words
// in its own terms, so what is left is the fault that an option's check
// (--format, --add, --threads, --ics) has put in the tool's words.
std::string cli_usage_message(const CLI::App *, const CLI::Error &e) {
    return usage_message(e.what());
}

// The exit status of --help, --version or a usage error, once the text is
// written out: output that could not be written is a failure, never a success.
int finish(int status) {
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "zun-convert: cannot write the output\n";
        return 2;
    }
    return status;
}

// The most of an unknown option's text that its message quotes.
constexpr std::size_t QUOTED_OPTION_BYTES = 64;

// An argument as a message shows it: its start, with control bytes written
// visibly, as a date text's message shows the text.
std::string quoted_argument(std::string_view arg) {
    const std::string_view start = arg.substr(0, QUOTED_OPTION_BYTES);
    return words<visible_text_room(QUOTED_OPTION_BYTES)>(
        [&](Cursor &c) { put_visible_text(c, start); });
}

// "unknown option ARG"; an argument that holds a digit is more likely a date
// text (--1-2-3, -+5-1-1-1) than a mistyped option, and gets the hint to put
// "--" before it.
std::string unknown_option(std::string_view arg) {
    std::string fault = "unknown option " + quoted_argument(arg);
    if (std::any_of(arg.begin(), arg.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        fault += "\nput -- before inputs that begin with '-': zun-convert -- --1-2-3";
    }
    return fault;
}

// The fault of an option as given (NAME as typed, "--json" or "-j") that
// takes a value (or none): "--json=1", or "--format" with nothing after it.
// `inline_value` tells whether a value was joined to it; `next` whether an
// argument follows.
std::string option_value_fault(const CLI::Option &option, std::string_view name, bool inline_value,
                               bool next) {
    if (option.get_expected_max() == 0) {
        return inline_value ? std::string(name) + " takes no value" : std::string();
    }
    if (!inline_value && !next) return std::string(name) + " needs a " + option.get_type_name();
    return {};
}

// The first fault of the command line that the tool words itself before
// CLI11 reads it, or nothing: an option that is not one, a flag given a value
// ("--json=1", also "--json="), an option's value missing at the end. It
// reads the arguments as CLI11 does: up to "--"; an option's value is the
// rest of its argument or the next argument, whatever it is (--add -2m,
// --format -%Y); "-5-540-1-1", a '-' and a digit, is an input; a short
// option may be followed by more short flags (-gj) or by its value (-f%Y).
std::string command_line_fault(const CLI::App &app, int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") return {};
        if (arg.size() < 2 || arg.front() != '-') continue;
        const bool next = i + 1 < argc;
        if (arg[1] == '-') {
            const std::size_t equals = arg.find('=');
            const std::string_view name = arg.substr(0, equals);
            const CLI::Option *option = app.get_option_no_throw(std::string(name));
            if (option == nullptr) return unknown_option(name);
            const bool inline_value = equals != std::string_view::npos;
            if (std::string fault = option_value_fault(*option, name, inline_value, next);
                !fault.empty()) {
                return fault;
            }
            if (!inline_value && option->get_expected_max() > 0) ++i;
            continue;
        }
        if (arg[1] >= '0' && arg[1] <= '9') continue;  // a negative cycle's date text
        for (std::size_t at = 1; at < arg.size(); ++at) {
            const std::string name{'-', arg[at]};
            const CLI::Option *option = app.get_option_no_throw(name);
            if (option == nullptr) return unknown_option(at == 1 ? arg : std::string_view(name));
            const bool inline_value = at + 1 < arg.size() && option->get_expected_max() > 0;
            const bool given_value = at + 1 < arg.size() && arg[at + 1] == '=';
            if (std::string fault =
                    option_value_fault(*option, name, inline_value || given_value, next);
                !fault.empty()) {
                return fault;
            }
            if (option->get_expected_max() > 0) {
                if (!inline_value) ++i;
                break;
            }
        }
    }
    return {};
}

// Two options that cannot be given together, or an option that works only
// beside another (`needed`).
struct Pairing {
    const CLI::Option *option;
    const CLI::Option *other;
    bool needed;
};

// The first pairing that the command line breaks, in the tool's words, or
// nothing. The inputs (INPUT) are named as such: "--today takes no INPUT".
std::string pairing_fault(const std::vector<Pairing> &pairings) {
    for (const Pairing &p : pairings) {
        const bool given = p.option->count() > 0, other_given = p.other->count() > 0;
        if (p.needed && given && !other_given) {
            return p.option->get_name() + " works only with " + p.other->get_name();
        }
        if (p.needed || !given || !other_given) continue;
        if (p.other->get_positional()) return p.option->get_name() + " takes no INPUT";
        return p.option->get_name() + " and " + p.other->get_name() + " exclude each other";
    }
    return {};
}

// The width of --help's lines, and the column where an option's description
// begins.
constexpr std::size_t HELP_WIDTH = 80;
constexpr std::size_t HELP_COLUMN = 26;

// --help's options as a terminal of 80 columns shows them: the option's names
// and its value's name, then the description in words wrapped at 80 columns
// (on a line of its own below names that reach the column); which options
// exclude or need each other is in the manual page, not on every line.
class HelpFormatter : public CLI::Formatter {
   public:
    std::string make_option(const CLI::Option *opt, bool is_positional) const override {
        std::string line =
            "  " + (is_positional ? opt->get_name(true, false) : opt->get_name(false, true));
        if (!is_positional && opt->get_expected_max() > 0) line += " " + opt->get_type_name();
        if (is_positional) line += " ...";
        std::string text;
        std::string_view words = opt->get_description();
        if (line.size() + 1 >= HELP_COLUMN) {
            text += line + "\n";
            line.clear();
        }
        while (!words.empty()) {
            const std::size_t end = std::min(words.find(' '), words.size());
            const std::string_view word = words.substr(0, end);
            words.remove_prefix(std::min(end + 1, words.size()));
            if (line.size() > HELP_COLUMN && line.size() + 1 + word.size() > HELP_WIDTH) {
                text += line + "\n";
                line.clear();
            }
            line.resize(std::max(line.size(), HELP_COLUMN - 1), ' ');
            line += " ";
            line += word;
        }
        return text + line + "\n";
    }
};

int run(int argc, char **argv) {
    CLI::App app{"Converts zun dates to Julian Day Numbers and Gregorian dates, and back.",
                 "zun-convert"};
    Options options;
    std::vector<std::string> inputs;
    // Flags take no value: "--month=5-540-1-1" is a usage error, not a quiet "off".
    CLI::Option *json = app.add_flag("--json", options.json, "Print one JSON object per input")
                            ->disable_flag_override();
    CLI::Option *jdn = app.add_flag("-j,--jdn", options.jdn,
                                    "The inputs are Julian Day Numbers, converted to zun dates")
                           ->disable_flag_override();
    CLI::Option *gregorian =
        app.add_flag("-g,--gregorian", options.gregorian,
                     "The inputs are ISO 8601 Gregorian dates (2001-01-24) or date-times "
                     "(2001-01-24T10:00:00Z), converted to zun dates")
            ->disable_flag_override();
    bool today_asked = false, local = false, utc = false;
    CLI::Option *today_flag =
        app.add_flag("-t,--today", today_asked,
                     "Convert today's date in the machine's time zone, as date(1) tells it; "
                     "takes no INPUT")
            ->disable_flag_override();
    CLI::Option *local_flag =
        app.add_flag("--local", local, "With --today: in the machine's time zone (the default)")
            ->disable_flag_override();
    CLI::Option *utc_flag =
        app.add_flag("-u,--utc", utc, "With --today: today's date in UTC")->disable_flag_override();
    CLI::Option *lenient =
        app.add_flag("--lenient", options.lenient,
                     "Read date texts as the library does, also with spaces, signs or bytes "
                     "after the day (540-1-1x); by default a text must be "
                     "[-]cycle-year-month-day or year-month-day")
            ->disable_flag_override();
    CLI::Option *pattern_option =
        app.add_option("--pattern", options.pattern,
                       "Read each input by PATTERN, as --format writes it (\"1 Astarte 540\" by "
                       "\"%-d %B %Y\"): the whole input matches it")
            ->type_name("PATTERN");
    CLI::Option *month =
        app.add_flag("-m,--month", options.month,
                     "Show the month that holds each input as a grid of weeks, Monday first")
            ->disable_flag_override();
    CLI::Option *year = app.add_flag("-y,--year", options.whole_year,
                                     "Show the year that holds each input: its months three across")
                            ->disable_flag_override();
    CLI::Option *list =
        app.add_flag("--list", options.list,
                     "With --month: the month as a table, a row for each day with its JDN and "
                     "Gregorian date")
            ->disable_flag_override();
    CLI::Option *format =
        app.add_option("-f,--format", options.format,
                       "Write the date of each input by PATTERN, one line per input (with "
                       "--ics, the summary of each event)")
            ->type_name("PATTERN")
            ->check(CLI::Validator([](std::string &pattern) { return pattern_fault(pattern); }, "",
                                   "pattern"));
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
        ->check(CLI::Validator(
            [](const std::string &text) {
                return text.size() <= 4 && !text.empty() &&
                               std::all_of(text.begin(), text.end(),
                                           [](char c) { return c >= '0' && c <= '9'; }) &&
                               std::stoul(text) <= MAX_THREADS
                           ? std::string()
                           : "\"" + quoted_argument(text) + "\" is not a count from 0 to " +
                                 std::to_string(MAX_THREADS);
            },
            "", "count"));
    std::string ics_year;
    bool ics_months = false;
    CLI::Option *ics =
        app.add_option(
               "--ics", ics_year,
               "Write the zun year YEAR ([cycle-]year: 540, 5-540) as an iCalendar file, an "
               "all-day event for each day; takes no INPUT")
            ->type_name("YEAR")
            ->check(
                CLI::Validator([](std::string &text) { return ics_year_fault(text); }, "", "year"));
    CLI::Option *ics_months_flag =
        app.add_flag("--ics-months", ics_months,
                     "With --ics: an event for the first day of each month, not for each day")
            ->disable_flag_override();
    CLI::Option *input_option = app.add_option(
        "INPUT", inputs, "Dates to convert (none: read standard input, one per line)");
    app.set_version_flag("-V,--version",
                         "zun-convert (zun) " + std::to_string(ZUN_VERSION_MAJOR) + "." +
                             std::to_string(ZUN_VERSION_MINOR) + "." +
                             std::to_string(ZUN_VERSION_PATCH),
                         "Print the library's version and exit");
    app.footer(FOOTER);
    app.formatter(std::make_shared<HelpFormatter>());
    app.failure_message(cli_usage_message);
    // The options that exclude each other, and those that work only beside
    // another; checked once the command line is read, before any output.
    const std::vector<Pairing> pairings{{gregorian, jdn, false},
                                        {today_flag, jdn, false},
                                        {today_flag, gregorian, false},
                                        {local_flag, today_flag, true},
                                        {utc_flag, today_flag, true},
                                        {local_flag, utc_flag, false},
                                        {lenient, jdn, false},
                                        {lenient, gregorian, false},
                                        {lenient, today_flag, false},
                                        {lenient, pattern_option, false},
                                        {pattern_option, jdn, false},
                                        {pattern_option, gregorian, false},
                                        {pattern_option, today_flag, false},
                                        {month, year, false},
                                        {list, month, true},
                                        {list, json, false},
                                        {json, format, false},
                                        {month, format, false},
                                        {year, format, false},
                                        {ics, json, false},
                                        {ics, month, false},
                                        {ics, year, false},
                                        {ics, jdn, false},
                                        {ics, gregorian, false},
                                        {ics, today_flag, false},
                                        {ics, add, false},
                                        {ics_months_flag, ics, true},
                                        {today_flag, input_option, false},
                                        {ics, input_option, false}};
    try {
        if (const std::string fault = command_line_fault(app, argc, argv); !fault.empty()) {
            std::cerr << usage_message(fault);
            return 2;
        }
        app.parse(argc, argv);
    } catch (const CLI::ParseError &e) {
        const int status = app.exit(e);  // --help and --version succeed
        return finish(status == 0 ? 0 : 2);
    }
    if (const std::string fault = pairing_fault(pairings); !fault.empty()) {
        std::cerr << usage_message(fault);
        return 2;
    }
    options.formatted = format->count() > 0;
    options.by_pattern = pattern_option->count() > 0;
    if (options.by_pattern) {
        // A pattern that reads no date is a usage error before any output.
        if (const std::string fault = reading_pattern_fault(options.pattern); !fault.empty()) {
            std::cerr << usage_message(fault);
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
            std::cerr << usage_message("--format: " + fault);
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
