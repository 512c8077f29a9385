// zun-convert: converts zun dates given as text, or Julian Day Numbers, to
// zun dates, JDNs and Gregorian dates, writes them by a pattern, and shows the
// month of a date. A command-line host of the library: it calls only the six
// exported functions, and formats through zun_format.h on top of them.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <deque>
#include <future>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "describe.hpp"
#include "input.hpp"
#include "json_text.hpp"
#include "output.hpp"
#include "zun.h"
#include "zun_format.h"

namespace zun_convert {
namespace {

using Json = nlohmann::ordered_json;

// The tool's own status for a --jdn input that is not a JDN; not a code of
// the library.
constexpr std::string_view NOT_A_JDN = "NOT_A_JDN";

struct Options {
    bool json = false;
    bool jdn = false;
    bool month = false;
    bool formatted = false;  // --format was given
    std::string format;      // its pattern, good by zun_format_check
    bool line_buffered = false;
    unsigned threads = 0;  // 0: one for each processor
};

// The outcome of converting one input.
struct Outcome {
    std::string_view input;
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

// c_text holds the bytes of input followed by a NUL: the library reads it up
// to its first NUL.
Outcome convert_text(std::string_view input, const char *c_text) {
    Outcome out;
    out.input = input;
    if (zdate_str_to_zdate(c_text, &out.rec) == 0) return out;
    out.converted = zdate_to_ce_date(&out.rec, &out.ce_year, &out.ce_month, &out.ce_day) == 1;
    // A day before the first Gregorian date still has its JDN.
    out.date_known = out.converted || out.rec.error == ERR_CE_RANGE;
    return out;
}

Outcome convert_jdn(std::string_view input) {
    Outcome out;
    out.input = input;
    const auto jdn = read_jdn(input);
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

void put_message(Cursor &c, const Outcome &out, const Options &options) {
    if (out.not_a_jdn) {
        c << "not an integer JDN from " << std::numeric_limits<std::int32_t>::min() << " to "
          << std::numeric_limits<std::int32_t>::max();
        return;
    }
    // From a JDN, the zun date is news to the reader.
    if (options.jdn && out.date_known) {
        put_date_text(c, out.rec);
        c << ": ";
    }
    put_refusal_message(c, out.rec, out.input);
}

void put_status(Cursor &c, const Outcome &out) {
    if (out.not_a_jdn) {
        c << NOT_A_JDN;
    } else {
        put_status_name(c, out.rec.error);
    }
}

// One JSON object on one line, with the members in the order input, status,
// code, message, date, cycle, year, month, day, day_of_cycle, jdn, gregorian
// (those that apply), as the JSON library wrote them.
void put_conversion_json(Cursor &c, const Outcome &out, const Options &options) {
    c << "{\"input\":";
    put_json_string(c, out.input);
    c << ",\"status\":\"";
    put_status(c, out);
    c << '"';
    if (!out.not_a_jdn) c << ",\"code\":" << out.rec.error;
    if (!out.converted) {
        char words[WORDS_ROOM];
        Cursor message(words, sizeof words);
        put_message(message, out, options);
        c << ",\"message\":";
        put_json_string(
            c, std::string_view(words, static_cast<std::size_t>(message.position() - words)));
    }
    if (out.date_known) {
        const zdate &rec = out.rec;
        c << ",\"date\":\"";
        put_date_text(c, rec);
        c << "\",\"cycle\":" << rec.cycle << ",\"year\":" << rec.year << ",\"month\":" << rec.month
          << ",\"day\":" << rec.day << ",\"day_of_cycle\":" << rec.day_of_cycle
          << ",\"jdn\":" << rec.jdn;
    }
    if (out.converted) {
        c << ",\"gregorian\":\"";
        put_iso_date(c, out.ce_year, out.ce_month, out.ce_day);
        c << '"';
    }
    c << "}\n";
}

void print_conversion(Output &output, const Outcome &out, const Options &options) {
    Cursor c =
        output.room(json_string_room(out.input.size()) + json_string_room(WORDS_ROOM) + WORDS_ROOM);
    if (options.json) {
        put_conversion_json(c, out, options);
    } else if (out.converted) {
        put_visible_text(c, out.input);
        c << '\t';
        put_date_text(c, out.rec);
        c << '\t' << out.rec.day_of_cycle << '\t' << out.rec.jdn << '\t';
        put_iso_date(c, out.ce_year, out.ce_month, out.ce_day);
        c << '\n';
    } else {
        put_visible_text(c, out.input);
        c << '\t';
        put_status(c, out);
        c << '\t';
        put_message(c, out, options);
        c << '\n';
    }
    output.commit(c);
}

// --format: the date of the input written by the pattern, on a line of its
// own; else the line of its refusal, as without --format. Returns false when
// the input was refused.
bool print_formatted(Output &output, std::string_view input, const char *c_text,
                     const Options &options) {
    Outcome out;
    out.input = input;
    bool have_date = false;
    if (options.jdn) {
        const auto jdn = read_jdn(input);
        out.not_a_jdn = !jdn;
        if (jdn) {
            out.rec.jdn = *jdn;
            jdn_to_zdate(&out.rec);
            out.date_known = have_date = true;
        }
    } else {
        have_date = zdate_str_to_zdate(c_text, &out.rec) == 1;
    }
    if (have_date) {
        // Written in place: every text the pattern gives fits, with the line feed
        // where zun_format puts its NUL.
        Cursor c = output.room(ZUN_FORMAT_MAX_TEXT + 1);
        const int length =
            zun_format(c.position(), ZUN_FORMAT_MAX_TEXT + 1, options.format.c_str(), &out.rec);
        if (length >= 0) {
            c.move_to(c.position() + length);
            c << '\n';
            output.commit(c);
            return true;
        }
        // Refused for its cycle, or for %i before the first Gregorian date: the
        // message names the day's JDN, which the record gets here.
        zdate_to_jdn(&out.rec);
        out.rec.valid = 0;
        out.rec.error = -length;
    }
    print_conversion(output, out, options);
    return false;
}

// The words that put_* write, as a string, in room for at most `room` bytes:
// for the month table, its JSON and the message of a bad pattern.
template <std::size_t room = WORDS_ROOM, typename Put>
std::string words(Put put) {
    char buffer[room];
    Cursor c(buffer, sizeof buffer);
    put(c);
    return std::string(buffer, static_cast<std::size_t>(c.position() - buffer));
}

std::string date_text(const zdate &rec) {
    return words([&](Cursor &c) { put_date_text(c, rec); });
}

// One line of JSON, valid whatever bytes the input holds: bytes that are not
// UTF-8 are replaced by U+FFFD, and all output is ASCII.
std::string dump(const Json &j) { return j.dump(-1, ' ', true, Json::error_handler_t::replace); }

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

// The heading of a month table, before the kind of year: "Maat 540, cycle 5:
// month 13, 29 days; year 540 is ".
constexpr const char *MONTH_HEADING = "%B %Y, cycle %K: month %-m, %L days; year %Y is ";

void print_month_table(Output &output, const Outcome &out, const std::vector<MonthDay> &days,
                       bool long_year) {
    char heading[ZUN_FORMAT_MAX_TEXT + 1];
    // The date converts (print_month checked it), so the heading is written.
    const int length = zun_format(heading, sizeof heading, MONTH_HEADING, &out.rec);
    output.put(std::string_view(heading, static_cast<std::size_t>(std::max(length, 0))));
    output.put(long_year ? "long (13 months)\n" : "short (12 months)\n");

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
        output.put(line + "\n");
    };
    print_row(headers, false);
    for (std::size_t i = 0; i < rows.size(); ++i)
        print_row(rows[i], days[i].rec.day == out.rec.day);
}

// Returns false when the month could not be shown (the input was refused).
bool print_month(Output &output, std::string_view input, const char *c_text, const Options &options,
                 bool first_block) {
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
        have_date = zdate_str_to_zdate(c_text, &out.rec) == 1;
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
    if (!options.json && !first_block) output.put("\n");
    if (!have_date) {
        print_conversion(output, out, options);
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
        if (zdate_to_ce_date(&d.rec, &y, &m, &dd) == 1) {
            d.gregorian = words([&](Cursor &c) { put_iso_date(c, y, m, dd); });
        }
        days.push_back(d);
    }

    if (!options.json) {
        print_month_table(output, out, days, long_year);
        return true;
    }
    Json j;
    j["input"] = std::string(input);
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
    output.put(dump(j) + "\n");
    return true;
}

// Converts one input; returns false when it was refused.
bool handle(Output &output, std::string_view input, const char *c_text, const Options &options,
            bool first) {
    if (options.month) return print_month(output, input, c_text, options, first);
    if (options.formatted) return print_formatted(output, input, c_text, options);
    const Outcome out = options.jdn ? convert_jdn(input) : convert_text(input, c_text);
    print_conversion(output, out, options);
    return out.converted;
}

// Converts the lines of a block into out, each input's lines written out at
// once where the output is line-buffered; false when any input was refused.
// first tells whether the block holds the first input, and becomes false.
bool convert_block(std::vector<char> &block, Output &out, const Options &options, bool &first) {
    bool all_converted = true;
    BlockLines lines(block);
    std::string_view line;
    while (!out.failed() && lines.next(line)) {
        all_converted = handle(out, line, line.data(), options, first) && all_converted;
        first = false;
        out.end_of_input();
    }
    return all_converted;
}

// A block of lines, converted on a thread of its own, and its output. Both
// buffers go back and forth between the reading thread and the converting
// ones, so that their memory is used again.
struct Block {
    std::vector<char> lines;
    Output out;  // in memory
    bool all_converted = true;
};

// Converts the blocks of standard input on `threads` threads at once and
// writes their lines in the order of the input. Memory stays bounded: one
// block for each thread is read ahead.
bool convert_in_parallel(BlockReader &reader, Output &output, const Options &options,
                         unsigned threads) {
    std::deque<Block> blocks;  // being converted, oldest first; an element stays in place
    std::deque<std::future<void>> pending;  // the conversion of each
    std::vector<Block> spare;
    bool all_converted = true;
    auto write_oldest = [&] {
        pending.front().get();
        pending.pop_front();
        Block &done = blocks.front();
        output.write_out(done.out.held());
        all_converted = done.all_converted && all_converted;
        done.out.clear();
        spare.push_back(std::move(done));
        blocks.pop_front();
    };
    for (;;) {
        if (spare.empty()) spare.emplace_back();
        blocks.push_back(std::move(spare.back()));
        spare.pop_back();
        Block &block = blocks.back();
        if (output.failed() || !reader.next(block.lines)) {
            blocks.pop_back();
            break;
        }
        auto convert = [&options, &block] {
            // Converted on the thread's own stack: blocks side by side in
            // memory would share cache lines that their threads write all the time.
            Block mine = std::move(block);
            bool first = false;  // no --month here: no block needs to know
            mine.all_converted = convert_block(mine.lines, mine.out, options, first);
            block = std::move(mine);
        };
        try {
            pending.push_back(std::async(std::launch::async, convert));
        } catch (const std::system_error &) {
            // No thread to be had: this block converts on this one, when written.
            pending.push_back(std::async(std::launch::deferred, convert));
        }
        if (pending.size() >= threads) write_oldest();
    }
    while (!pending.empty()) write_oldest();
    return all_converted;
}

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
// zun_format_check finds, or a line feed, which would give an input two lines.
std::string pattern_fault(const std::string &pattern) {
    const int check = zun_format_check(pattern.c_str());
    if (check == 0 && pattern.find('\n') == std::string::npos) return {};
    const std::string_view quoted = std::string_view(pattern).substr(0, QUOTED_PATTERN_BYTES);
    std::string fault = "invalid pattern \"" +
                        words<visible_text_room(QUOTED_PATTERN_BYTES)>(
                            [&](Cursor &c) { put_visible_text(c, quoted); }) +
                        "\": ";
    if (check < 0) {
        return fault + zun_format_error_name(-check) + ", " + zun_format_error_message(-check);
    }
    return fault + "a line feed would split the line of an input";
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
           std::string(status_name(ERR_DAY_RANGE)) + ", " + std::string(status_name(ERR_CE_RANGE)) +
           R"(, ...); with --jdn
  the message begins with the zun date of the JDN.
  --json prints one JSON object per input instead, with the fields input,
  status, code, and date, cycle, year, month, day, day_of_cycle, jdn and
  gregorian when known, or message when refused. Bytes that are not UTF-8
  become U+FFFD; every line is valid JSON.
  --format PATTERN prints, for each input, its date written by the pattern
  and nothing else, one line per input and no header line: "%-d %B %Y" gives
  "1 Astarte 540". A refused input gets the line  input  STATUS  message
  as above, so the lines stay aligned with the inputs.
  Directives: %Y year, %m and %d two-digit month and day, %-m and %-d
  unpadded, %B the month's name, %A the weekday, %u the ISO weekday (1 is
  Monday), %j the day of the year, %K the cycle, %J the JDN, %Q the day of
  the cycle, %L the month's length, %i the Gregorian date in ISO 8601, %%
  a '%'. A pattern with any other directive, a lone '%' at its end, more
  than 256 bytes or a line feed is a usage error.
  --month prints, for each input, the month that holds it: a heading with
  the month's name, year and cycle, its number and length and whether the
  year is long, then one row for each day with its day of the cycle, JDN
  and Gregorian date ('-' before 1 March -4800); '*' marks the day given.
  Output is written in large blocks; on a terminal, or with --line-buffered,
  each line as soon as it is ready. Standard input is converted in blocks of
  lines on several threads (--threads), in the order of the input.

Exit status:
  0 every input converted (or formatted), 1 at least one input refused,
  2 usage error, input that could not be read or output that could not be
  written.)";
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

int run(int argc, char **argv) {
    CLI::App app{"Converts zun dates to Julian Day Numbers and Gregorian dates, and back.",
                 "zun-convert"};
    Options options;
    std::vector<std::string> inputs;
    // Flags take no value: "--month=5-540-1-1" is a usage error, not a quiet "off".
    CLI::Option *json = app.add_flag("--json", options.json, "Print one JSON object per input")
                            ->disable_flag_override();
    app.add_flag("--jdn", options.jdn, "The inputs are Julian Day Numbers, converted to zun dates")
        ->disable_flag_override();
    CLI::Option *month =
        app.add_flag("--month", options.month, "Show the month that holds each input, day by day")
            ->disable_flag_override();
    CLI::Option *format =
        app.add_option("--format", options.format,
                       "Write the date of each input by PATTERN, one line per input")
            ->type_name("PATTERN")
            ->check(CLI::Validator([](std::string &pattern) { return pattern_fault(pattern); }, "",
                                   "pattern"))
            ->excludes(json)
            ->excludes(month);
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
    options.formatted = format->count() > 0;

    const bool line_buffered = options.line_buffered || isatty(STDOUT_FILENO) == 1;
    Output output(STDOUT_FILENO, line_buffered);
    if (!options.json && !options.month && !options.formatted) {
        output.put("input\tdate\tday_of_cycle\tjdn\tgregorian\n");
        output.end_of_input();
    }
    bool all_converted = true;
    bool read_failed = false;
    if (!inputs.empty()) {
        bool first = true;
        for (const std::string &input : inputs) {
            if (output.failed()) break;
            all_converted = handle(output, input, input.c_str(), options, first) && all_converted;
            first = false;
            output.end_of_input();
        }
    } else {
        BlockReader reader(STDIN_FILENO);
        const unsigned threads = conversion_threads(options, line_buffered);
        if (threads > 1) {
            all_converted = convert_in_parallel(reader, output, options, threads);
        } else {
            std::vector<char> block;
            bool first = true;
            while (!output.failed() && reader.next(block)) {
                all_converted = convert_block(block, output, options, first) && all_converted;
            }
        }
        read_failed = reader.failed();
    }
    // Output that could not be written (a full disk, a closed pipe) is a
    // failure, never a success; so is input that could not be read.
    if (!output.flush()) {
        std::cerr << "zun-convert: cannot write the output\n";
        return 2;
    }
    if (read_failed) {
        std::cerr << "zun-convert: cannot read the input\n";
        return 2;
    }
    return all_converted ? 0 : 1;
}

}  // namespace
}  // namespace zun_convert

int main(int argc, char **argv) { return zun_convert::run(argc, argv); }
