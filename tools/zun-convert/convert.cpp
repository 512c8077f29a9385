// Conversions of inputs and of a stream of them; see convert.hpp.
#include "convert.hpp"

#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "describe.hpp"
#include "json_text.hpp"
#include "month.hpp"
#include "zun_format.h"
#include "zun_gregorian.h"
#include "zun_parse.h"
#include "zun_text.h"

namespace zun_convert {
namespace {

// The rows of inputs that converted, the most of the output, are written
// through a plain pointer (which a byte written cannot change, as it could
// change a cursor's), by zun_text.h's writers straight into the output. Each
// writer ends its text with a NUL, which the room reserved for a row holds
// and the next byte replaces.

// The input at p as put_visible_text shows it; most inputs are shown as they
// are, at once. The end.
char *put_input(char *p, std::size_t room, std::string_view input) {
    if (is_plain_ascii(input, '\\', '\\')) return put_text(p, input);
    Cursor c(p, room);
    put_visible_text(c, input);
    return c.position();
}

char *put_json_input(char *p, std::size_t room, std::string_view input) {
    Cursor c(p, room);
    put_json_string(c, input);
    return c.position();
}

// The name of ERR_NONE, the status of a date converted.
std::string_view converted_status_name() {
    static const std::string_view name = status_name(ERR_NONE);
    return name;
}

// The row of an input that converted, at p; the end.
char *put_converted_row(char *p, std::size_t room, const Outcome &out) {
    p = put_input(p, room, out.input);
    *p++ = '\t';
    p += zun_write_date_text(p, &out.rec);
    *p++ = '\t';
    p = put_int(p, out.rec.day_of_cycle);
    *p++ = '\t';
    p = put_int(p, out.rec.jdn);
    *p++ = '\t';
    p += zun_write_iso_date(p, out.ce_year, out.ce_month, out.ce_day);
    *p++ = '\t';
    p = put_text(p, converted_status_name());
    return put_text(p, "\t\n");
}

// The members of the date of an input, from ",\"date\"" to the JDN, at p; the end.
char *put_date_members(char *p, const zdate &rec) {
    p = put_text(p, ",\"date\":\"");
    p += zun_write_date_text(p, &rec);
    p = put_text(p, "\",\"cycle\":");
    p = put_int(p, rec.cycle);
    p = put_text(p, ",\"year\":");
    p = put_int(p, rec.year);
    p = put_text(p, ",\"month\":");
    p = put_int(p, rec.month);
    p = put_text(p, ",\"day\":");
    p = put_int(p, rec.day);
    p = put_text(p, ",\"day_of_cycle\":");
    p = put_int(p, rec.day_of_cycle);
    p = put_text(p, ",\"jdn\":");
    return put_int(p, rec.jdn);
}

// The value of the 8 decimal digits at p into value; false when a byte
// there is no digit. All eight are judged and read at once, as one word.
bool read_eight_digits(const char *p, std::uint32_t &value) {
    std::uint64_t word = 0;  // the first digit in the lowest byte
    for (unsigned i = 0; i < 8; ++i) {
        word |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
    }
    // A digit is 0x30 to 0x39: its high half is 3, and adding 6 leaves it so.
    constexpr std::uint64_t HIGH_HALVES = 0xF0F0F0F0F0F0F0F0;
    if (((word & HIGH_HALVES) | (((word + 0x0606060606060606) & HIGH_HALVES) >> 4)) !=
        0x3333333333333333) {
        return false;
    }
    word -= 0x3030303030303030;                               // each byte its digit
    word = (word * 10 + (word >> 8)) & 0x00FF00FF00FF00FF;    // each two bytes their two digits
    word = (word * 100 + (word >> 16)) & 0x0000FFFF0000FFFF;  // each four bytes their four
    value = static_cast<std::uint32_t>((word & 0xFFFF) * 10000 + (word >> 32));
    return true;
}

// The magnitude of a JDN: the value of a text of decimal digits (at least
// one) into value; false when it holds anything else or its value is past
// the magnitude of every 32-bit integer (zeros in front count for nothing).
// A text of 8 to 10 digits, as most JDNs are, is read without a branch on
// its length.
bool read_magnitude(std::string_view digits, std::uint64_t &value) {
    constexpr std::uint64_t MOST = std::uint64_t{1} << 31;  // the magnitude of INT32_MIN
    const std::size_t n = digits.size();
    const char *const p = digits.data();
    if (n >= 8 && n <= 10) {
        std::uint32_t low = 0;
        // The one or two digits before the last eight, as a number from 0 to 99.
        const auto a = static_cast<unsigned char>(p[0] - '0');
        const auto b = static_cast<unsigned char>(p[1] - '0');
        const std::size_t lead = n - 8;
        if (!read_eight_digits(p + n - 8, low) || (lead >= 1 && a > 9) || (lead == 2 && b > 9)) {
            return false;
        }
        const std::uint64_t high = lead == 2 ? a * 10u + b : lead == 1 ? a : 0u;
        value = high * 100000000 + low;
        return value <= MOST;
    }
    if (n == 0) return false;
    value = 0;
    for (const char c : digits) {
        const auto digit = static_cast<unsigned char>(c - '0');
        if (digit > 9) return false;
        value = value * 10 + digit;
        if (value > MOST) return false;
    }
    return true;
}

// read_jdn's reading, into jdn; false for a text that is no JDN.
bool read_jdn_into(std::string_view text, std::int32_t &jdn) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t first = 0, end = text.size();
    while (first < end && blank(text[first])) ++first;
    while (end > first && blank(text[end - 1])) --end;
    if (first == end) return false;
    bool negative = false;
    if (text[first] == '+' || text[first] == '-') {
        negative = text[first] == '-';
        ++first;
    }
    std::uint64_t magnitude = 0;
    if (!read_magnitude(text.substr(first, end - first), magnitude)) return false;
    if (negative) {
        jdn = static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
        return true;
    }
    if (magnitude > std::uint64_t{std::numeric_limits<std::int32_t>::max()}) return false;
    jdn = static_cast<std::int32_t>(magnitude);
    return true;
}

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

// A Gregorian date, or the date of a date-time (2026-12-25T10:00:00Z, the
// day as written, whatever its offset), that the library takes: from 1 March
// -4800 to the last day of cycle ZUN_MAX_CYCLE. The day has its JDN and zun date in out;
// outside, out gets the library's status for it (ERR_CE_RANGE before,
// ERR_CYCLE_RANGE after) and no date.
bool read_gregorian(Outcome &out, const char *c_text) {
    std::int64_t year = 0;
    std::int32_t month = 0, day = 0;
    if (zun_read_iso_date_time(c_text, &year, &month, &day) == 0) {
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

// A date text read strictly: the library's reading, then the form of the
// whole input. A NUL inside a line ends the library's reading but not the
// line, so a line that holds one is not of the form either; its length is
// known here, and a text of the form holds digits and '-' alone.
bool read_date_text(Outcome &out, const char *c_text, const Options &options) {
    if (zdate_str_to_zdate(c_text, &out.rec) != 1) return false;
    if (options.lenient) return true;
    if (zun_check_text_form(c_text, &out.rec) == 1 &&
        std::memchr(c_text, '\0', out.input.size()) == nullptr) {
        return true;
    }
    out.rec.valid = 0;
    out.rec.error = ERR_TEXT_FORM;
    return false;
}

// The date of an input as read, not yet moved by --add.
bool read_input_date(Outcome &out, const char *c_text, const Options &options) {
    if (options.gregorian) return read_gregorian(out, c_text);
    if (options.by_pattern) {
        out.pattern_refused = zun_parse(c_text, options.pattern.c_str(), &out.rec) != 1;
        return !out.pattern_refused;
    }
    if (!options.jdn) return read_date_text(out, c_text, options);
    if (!read_jdn_into(out.input, out.rec.jdn)) {
        out.refusal = NOT_A_JDN;
        return false;
    }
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
             "and at least four digits of the year, with or without a time of day";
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
    // The input is a C text: a NUL follows it, for the line and the argument alike.
    if (out.pattern_refused) {
        char words[ZUN_MESSAGE_SIZE];
        c << std::string_view(words, zun_parse_describe(words, sizeof words, out.input.data(),
                                                        options.pattern.c_str()));
    } else {
        put_refusal_message(c, out.rec);
    }
    // A text refused as a zun date that is a Gregorian one: the way to read it.
    if (!options.jdn && !options.gregorian && !out.date_known) {
        char hint[ZUN_MESSAGE_SIZE];
        const std::size_t length =
            zun_gregorian_hint(hint, sizeof hint, out.input.data(), "use --gregorian");
        if (length > 0) c << "; " << std::string_view(hint, length);
    }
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
char *put_conversion_json(char *p, std::size_t room, const Outcome &out, const Options &options) {
    char *const end = p + room;
    p = put_text(p, "{\"input\":");
    p = put_json_input(p, static_cast<std::size_t>(end - p), out.input);
    p = put_text(p, ",\"status\":\"");
    if (out.converted) {
        p = put_text(p, converted_status_name());
    } else {
        Cursor c(p, static_cast<std::size_t>(end - p));
        put_status(c, out);
        p = c.position();
    }
    *p++ = '"';
    if (out.refusal.empty()) p = put_int(put_text(p, ",\"code\":"), out.rec.error);
    if (!out.converted) {
        char words[MESSAGE_ROOM];
        Cursor message(words, sizeof words);
        put_message(message, out, options);
        p = put_text(p, ",\"message\":");
        p = put_json_input(
            p, static_cast<std::size_t>(end - p),
            std::string_view(words, static_cast<std::size_t>(message.position() - words)));
    }
    if (out.date_known) {
        p = put_date_members(p, out.rec);
        if (out.moved) p = put_text(put_text(p, ",\"clamped\":"), out.clamped ? "true" : "false");
    }
    if (out.converted) {
        p = put_text(p, ",\"gregorian\":\"");
        p += zun_write_iso_date(p, out.ce_year, out.ce_month, out.ce_day);
        *p++ = '"';
    }
    return put_text(p, "}\n");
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

// A block of lines, converted on another thread, and its output. Both
// buffers are used again for a later block, so that their memory is.
struct Work {
    Block lines;
    Output out;  // in memory
    bool all_converted = true;
    bool done = false;         // converted: out holds its lines
    std::exception_ptr fault;  // what stopped its conversion (no memory)
};

// Converts one block, keeping what stops it for the thread that writes it.
void convert_work(Work &work, const Options &options) {
    try {
        bool first = false;  // no --month here: no block needs to know
        work.all_converted = convert_block(work.lines, work.out, options, first);
    } catch (...) {
        work.fault = std::current_exception();
    }
}

// The threads that convert blocks, each taking the oldest block that waits,
// until they are told to stop; they stop and are joined at the end of the
// pool's life, whatever ends it.
class Converters {
   public:
    explicit Converters(const Options &options) : options_(options) {}
    Converters(const Converters &) = delete;
    Converters &operator=(const Converters &) = delete;
    ~Converters() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        waiting_.notify_all();
        for (std::thread &thread : threads_) thread.join();
    }

    // One more thread, unless the system has none to give.
    void add_thread() {
        try {
            threads_.emplace_back([this] { run(); });
        } catch (const std::system_error &) {
            // Fewer threads convert; with none, the blocks convert on the writing thread.
        }
    }
    std::size_t size() const { return threads_.size(); }

    // Converts work on one of the threads, or here when there is none.
    void convert(Work &work) {
        work.done = false;
        work.fault = nullptr;
        if (threads_.empty()) {
            convert_work(work, options_);
            work.done = true;
            return;
        }
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(&work);
        }
        waiting_.notify_one();
    }

    // Waits until work is converted.
    void wait(Work &work) {
        std::unique_lock<std::mutex> lock(mutex_);
        converted_.wait(lock, [&work] { return work.done; });
    }

   private:
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            waiting_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            Work &work = *queue_.front();
            queue_.pop_front();
            lock.unlock();
            convert_work(work, options_);
            lock.lock();
            work.done = true;
            converted_.notify_one();  // only the writing thread waits
        }
    }

    const Options &options_;
    std::mutex mutex_;
    std::condition_variable waiting_;    // for the threads: a block to convert, or the end
    std::condition_variable converted_;  // for the writing thread: a block is converted
    std::deque<Work *> queue_;           // the blocks not yet taken, oldest first
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// Converts the blocks on `threads` threads at once and writes their lines in
// the order of the input. Memory stays bounded: two blocks for each thread
// are read ahead, so that a thread that is done finds another waiting while
// the oldest is written.
bool convert_in_parallel(BlockReader &reader, Output &output, const Options &options,
                         unsigned threads) {
    const std::size_t ahead = 2 * std::size_t{threads};
    std::deque<std::unique_ptr<Work>> blocks;  // read, not yet written, oldest first
    std::vector<std::unique_ptr<Work>> spare;
    bool all_converted = true;
    // Declared last: its threads stop before the blocks they convert go.
    Converters converters(options);
    auto write_oldest = [&] {
        Work &done = *blocks.front();
        converters.wait(done);
        if (done.fault) std::rethrow_exception(done.fault);
        output.write_out(done.out.held());
        all_converted = done.all_converted && all_converted;
        done.out.clear();
        spare.push_back(std::move(blocks.front()));
        blocks.pop_front();
    };
    while (!output.failed()) {
        std::unique_ptr<Work> work;
        if (spare.empty()) {
            work = std::make_unique<Work>();
        } else {
            work = std::move(spare.back());
            spare.pop_back();
        }
        if (!reader.next(work->lines)) break;
        // A thread more for each block until there are enough: a short
        // input starts only the threads it needs.
        if (converters.size() < threads) converters.add_thread();
        converters.convert(*work);
        blocks.push_back(std::move(work));
        if (blocks.size() >= ahead) write_oldest();
    }
    while (!blocks.empty()) write_oldest();
    return all_converted;
}

}  // namespace

bool read_date(Outcome &out, std::string_view input, const char *c_text, const Options &options) {
    out.input = input;
    if (!read_input_date(out, c_text, options)) return false;
    return !options.add || move_date(out, *options.add);
}

std::optional<std::int32_t> read_jdn(std::string_view text) {
    std::int32_t jdn = 0;
    if (!read_jdn_into(text, jdn)) return std::nullopt;
    return jdn;
}

void print_conversion(Output &output, const Outcome &out, const Options &options) {
    // The input and the message as JSON strings at their longest, and room
    // for the words, names and numbers of the other members.
    const std::size_t room =
        json_string_room(out.input.size()) + json_string_room(MESSAGE_ROOM) + 2 * WORDS_ROOM;
    Cursor c = output.room(room);
    if (options.json) {
        c.move_to(put_conversion_json(c.position(), room, out, options));
    } else if (out.converted) {
        c.move_to(put_converted_row(c.position(), room, out));
    } else {
        // The date columns stay empty: every row has the header's columns.
        c.move_to(put_input(c.position(), room, out.input));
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
