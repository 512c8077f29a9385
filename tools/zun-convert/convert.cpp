// Conversions of inputs and of a stream of them; see convert.hpp.
#include "convert.hpp"

#include <charconv>
#include <deque>
#include <future>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "describe.hpp"
#include "json_text.hpp"
#include "month.hpp"
#include "zun_format.h"
#include "zun_gregorian.h"
#include "zun_text.h"

namespace zun_convert {
namespace {

// An input converted: its date, and its JDN and Gregorian date. The
// Gregorian step converts the date again; it refuses cycles beyond the
// conversion's range and days before 1 March -4800, and keeps the JDN.
Outcome convert(std::string_view input, const char *c_text, const Options &options) {
    Outcome out;
    if (!read_date(out, input, c_text, options)) return out;
    out.converted = zdate_to_ce_date(&out.rec, &out.ce_year, &out.ce_month, &out.ce_day) == 1;
    // A day before the first Gregorian date still has its JDN (every JDN its day).
    out.date_known = out.date_known || out.converted || out.rec.error == ERR_CE_RANGE;
    return out;
}

// A Gregorian date that the library takes: from 1 March -4800 to the last
// day of cycle ZUN_MAX_CYCLE. The day has its JDN and zun date in out;
// outside, out gets the library's status for it (ERR_CE_RANGE before,
// ERR_CYCLE_RANGE after) and no date.
bool read_gregorian(Outcome &out, const char *c_text) {
    std::int64_t year = 0;
    std::int32_t month = 0, day = 0;
    if (zun_read_iso_date(c_text, &year, &month, &day) == 0) {
        out.refusal = NOT_A_GREGORIAN_DATE;
        return false;
    }
    const std::int64_t jdn = zun_gregorian_to_jdn(year, month, day);
    if (jdn < ZUN_FIRST_CE_JDN || jdn > ZUN_MAX_JDN) {
        out.rec.error = jdn < ZUN_FIRST_CE_JDN ? ERR_CE_RANGE : ERR_CYCLE_RANGE;
        return false;
    }
    out.rec.jdn = static_cast<std::int32_t>(jdn);
    jdn_to_zdate(&out.rec);
    out.date_known = true;
    return true;
}

// --add: the duration's years, then its months, then its days, each step by
// the library's function, as an interval moves a date. False when a step
// refuses the date: the input's own fault (the first step judges the date as
// zdate_to_jdn does), or a date beyond the cycles, reached from one of them.
bool move_date(Outcome &out, const Duration &duration) {
    struct Step {
        std::int32_t (*add)(zdate *, std::int32_t);
        std::int32_t count;
        std::string_view unit;
    };
    const Step steps[] = {{zdate_add_years, duration.years, "year"},
                          {zdate_add_months, duration.months, "month"},
                          {zdate_add_days, duration.days, "day"}};
    for (const Step &step : steps) {
        const std::int32_t result = step.add(&out.rec, step.count);
        if (result == 0) {
            // The record keeps the date that the step started from.
            const bool from_the_cycles =
                out.rec.cycle >= -ZUN_MAX_CYCLE && out.rec.cycle <= ZUN_MAX_CYCLE;
            if (out.rec.error == ERR_CYCLE_RANGE && from_the_cycles) {
                out.beyond_unit = step.unit;
                out.beyond_count = step.count;
                out.date_known = false;
            }
            return false;
        }
        out.clamped = out.clamped || result == 2;
    }
    out.moved = true;
    out.date_known = true;
    return true;
}

// The date of an input as read, not yet moved by --add.
bool read_input_date(Outcome &out, const char *c_text, const Options &options) {
    if (options.gregorian) return read_gregorian(out, c_text);
    if (!options.jdn) return zdate_str_to_zdate(c_text, &out.rec) == 1;
    const auto jdn = read_jdn(out.input);
    if (!jdn) {
        out.refusal = NOT_A_JDN;
        return false;
    }
    out.rec.jdn = *jdn;
    jdn_to_zdate(&out.rec);
    out.date_known = true;
    return true;
}

// The Gregorian date of a JDN from ZUN_FIRST_CE_JDN to ZUN_MAX_JDN, as ISO
// 8601 text.
void put_iso_date_of(Cursor &c, std::int32_t jdn) {
    zdate rec{};
    rec.jdn = jdn;
    jdn_to_zdate(&rec);
    std::int32_t year = 0, month = 0, day = 0;
    zdate_to_ce_date(&rec, &year, &month, &day);
    put_iso_date(c, year, month, day);
}

// --add went beyond the cycles: from which date, by which step, and which way.
void put_beyond_message(Cursor &c, const Outcome &out) {
    const bool back = out.beyond_count < 0;
    // The magnitude of any 32-bit count, -2147483648 too.
    const auto magnitude = static_cast<std::uint64_t>(back ? -std::int64_t{out.beyond_count}
                                                           : std::int64_t{out.beyond_count});
    put_date_text(c, out.rec);
    c << (back ? " minus " : " plus ") << magnitude << ' ' << out.beyond_unit
      << (magnitude == 1 ? "" : "s");
    if (back) {
        c << " is before the first day of cycle " << std::int32_t{-ZUN_MAX_CYCLE};
    } else {
        c << " is after the last day of cycle " << std::int32_t{ZUN_MAX_CYCLE};
    }
}

void put_message(Cursor &c, const Outcome &out, const Options &options) {
    if (!out.beyond_unit.empty()) {
        put_beyond_message(c, out);
        return;
    }
    if (out.refusal == NOT_A_JDN) {
        c << "not an integer JDN from " << std::numeric_limits<std::int32_t>::min() << " to "
          << std::numeric_limits<std::int32_t>::max();
        return;
    }
    if (out.refusal == NOT_A_GREGORIAN_DATE) {
        c << "not a day of the Gregorian calendar in ISO 8601 form: YYYY-MM-DD, or a sign "
             "and at least four digits of the year";
        return;
    }
    // A Gregorian date outside the days that the library converts.
    if (options.gregorian && !out.date_known && out.refusal.empty()) {
        if (out.rec.error == ERR_CE_RANGE) {
            c << "the day is before the first Gregorian date, 1 March -4800 (JDN "
              << std::int32_t{ZUN_FIRST_CE_JDN} << ')';
        } else {
            c << "the day is after the last day of cycle " << std::int32_t{ZUN_MAX_CYCLE} << ", ";
            put_iso_date_of(c, ZUN_MAX_JDN);
            c << " (JDN " << std::int32_t{ZUN_MAX_JDN} << ')';
        }
        return;
    }
    if (out.refusal == LINE_TOO_LONG) {
        c << "the input holds " << out.line_bytes << " bytes, more than "
          << std::uint64_t{MAX_LINE_BYTES} << "; only its start is shown";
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
    if (!out.refusal.empty()) {
        c << out.refusal;
    } else {
        put_status_name(c, out.rec.error);
    }
}

// One JSON object on one line, with the members in the order input, status,
// code, message, date, cycle, year, month, day, day_of_cycle, jdn, clamped,
// gregorian (those that apply), as the JSON library wrote them.
void put_conversion_json(Cursor &c, const Outcome &out, const Options &options) {
    c << "{\"input\":";
    put_json_string(c, out.input);
    c << ",\"status\":\"";
    put_status(c, out);
    c << '"';
    if (out.refusal.empty()) c << ",\"code\":" << out.rec.error;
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
        if (out.moved) c << ",\"clamped\":" << (out.clamped ? "true" : "false");
    }
    if (out.converted) {
        c << ",\"gregorian\":\"";
        put_iso_date(c, out.ce_year, out.ce_month, out.ce_day);
        c << '"';
    }
    c << "}\n";
}

// --format: the date of the input written by the pattern, on a line of its
// own; else the line of its refusal, as without --format. Returns false when
// the input was refused.
bool print_formatted(Output &output, std::string_view input, const char *c_text,
                     const Options &options) {
    Outcome out;
    bool have_date = read_date(out, input, c_text, options);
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

// The start of a line too long that is shown: at most QUOTED_LINE_BYTES,
// not cutting a UTF-8 sequence in two.
std::string_view quoted_start(std::string_view text) {
    if (text.size() <= QUOTED_LINE_BYTES) return text;
    std::size_t end = QUOTED_LINE_BYTES;
    // Back over continuation bytes (10xxxxxx) to the start of their sequence.
    for (std::size_t back = 0; back < 3 && end > 0; ++back) {
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80) break;
        --end;
    }
    return text.substr(0, end);
}

// Converts the lines of a block into out, each input's lines written out at
// once where the output is line-buffered; false when any input was refused.
// first tells whether the block holds the first input, and becomes false.
bool convert_block(Block &block, Output &out, const Options &options, bool &first) {
    bool all_converted = true;
    BlockLines lines(block);
    Line line;
    while (!out.failed() && lines.next(line)) {
        all_converted = handle(out, line, options, first) && all_converted;
        first = false;
        out.end_of_input();
    }
    return all_converted;
}

// A block of lines, converted on a thread of its own, and its output. Both
// buffers go back and forth between the reading thread and the converting
// ones, so that their memory is used again.
struct Work {
    Block lines;
    Output out;  // in memory
    bool all_converted = true;
};

// Converts the blocks on `threads` threads at once and writes their lines in
// the order of the input. Memory stays bounded: one block for each thread is
// read ahead.
bool convert_in_parallel(BlockReader &reader, Output &output, const Options &options,
                         unsigned threads) {
    std::deque<Work> blocks;  // being converted, oldest first; an element stays in place
    std::deque<std::future<void>> pending;  // the conversion of each
    std::vector<Work> spare;
    bool all_converted = true;
    auto write_oldest = [&] {
        pending.front().get();
        pending.pop_front();
        Work &done = blocks.front();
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
        Work &block = blocks.back();
        if (output.failed() || !reader.next(block.lines)) {
            blocks.pop_back();
            break;
        }
        auto convert = [&options, &block] {
            // Converted on the thread's own stack: blocks side by side in
            // memory would share cache lines that their threads write all the time.
            Work mine = std::move(block);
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

}  // namespace

bool read_date(Outcome &out, std::string_view input, const char *c_text, const Options &options) {
    out.input = input;
    if (!read_input_date(out, c_text, options)) return false;
    return !options.add || move_date(out, *options.add);
}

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
        c << '\t';
        put_status_name(c, ERR_NONE);
        c << "\t\n";
    } else {
        // The date columns stay empty: every row has the header's columns.
        put_visible_text(c, out.input);
        c << "\t\t\t\t\t";
        put_status(c, out);
        c << '\t';
        put_message(c, out, options);
        c << '\n';
    }
    output.commit(c);
}

bool handle(Output &output, const Line &line, const Options &options, bool first) {
    // A blank line before each month's table but the first.
    if (options.month && !options.json && !first) output.put("\n");
    if (line.bytes > MAX_LINE_BYTES) {
        Outcome out;
        out.input = quoted_start(line.text);
        out.refusal = LINE_TOO_LONG;
        out.line_bytes = line.bytes;
        print_conversion(output, out, options);
        return false;
    }
    if (options.month) return print_month(output, line.text, line.text.data(), options);
    if (options.formatted) return print_formatted(output, line.text, line.text.data(), options);
    const Outcome out = convert(line.text, line.text.data(), options);
    print_conversion(output, out, options);
    return out.converted;
}

bool convert_stream(BlockReader &reader, Output &output, const Options &options, unsigned threads) {
    if (threads > 1) return convert_in_parallel(reader, output, options, threads);
    bool all_converted = true;
    Block block;
    bool first = true;
    while (!output.failed() && reader.next(block)) {
        all_converted = convert_block(block, output, options, first) && all_converted;
    }
    return all_converted;
}

}  // namespace zun_convert
