// A zun year as a calendar file; see ics.hpp.
#include "ics.hpp"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "describe.hpp"
#include "grid.hpp"
#include "zun.h"
#include "zun_format.h"
#include "zun_gregorian.h"
#include "zun_parse.h"

namespace zun_convert {
namespace {

// A content line of a calendar file is folded before it passes 75 octets: the
// rest goes on in the next line, after a space (RFC 5545, 3.1).
constexpr std::size_t FOLD_OCTETS = 75;

// The most of a bad argument that a message quotes.
constexpr std::size_t QUOTED_BYTES = 64;

// The Gregorian years that a calendar file can name: its DATE values have a
// year of four digits.
constexpr int FIRST_FOUR_DIGIT_YEAR = 0;
constexpr int LAST_FOUR_DIGIT_YEAR = 9999;

std::string quoted(std::string_view text) {
    return "\"" + words<visible_text_room(QUOTED_BYTES)>([&](Cursor &c) {
               put_visible_text(c, text.substr(0, QUOTED_BYTES));
           }) +
           "\"";
}

// The first day of the year that text names, as zdate_to_jdn leaves it (its
// JDN); false with the fault when it names none.
bool read_year(const std::string &text, zdate &first, std::string &fault) {
    // A year text is a date text without its month and day: it is read as one
    // with them, strictly, as hosts read date texts.
    const std::string date = text + "-1-1";
    first = zdate{};
    if (!zun_text_has_date_form(date.c_str())) {
        fault = "not a year of the form [cycle-]year, digits only (540, 5-540, -5-540): " +
                quoted(text);
        return false;
    }
    if (zdate_str_to_zdate(date.c_str(), &first) == 1) zdate_to_jdn(&first);
    if (first.valid != 1) {
        fault = words([&](Cursor &c) { put_refusal_message(c, first); });
        return false;
    }
    return true;
}

// 1 when every byte of text is UTF-8, of no control character but the tab:
// what the text of a calendar file may hold (RFC 5545, 3.3.11: no CONTROL).
bool is_calendar_text(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            if ((lead < 0x20 && lead != '\t') || lead == 0x7f) return false;
            ++i;
            continue;
        }
        // The bytes of the sequence, its value's bits in the lead byte, and
        // the least value it may carry (a smaller one is an overlong form).
        std::size_t bytes = 0;
        std::uint32_t value = 0, least = 0;
        if ((lead & 0xE0) == 0xC0) {
            bytes = 2, value = lead & 0x1Fu, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            bytes = 3, value = lead & 0x0Fu, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            bytes = 4, value = lead & 0x07u, least = 0x10000;
        } else {
            return false;
        }
        if (text.size() - i < bytes) return false;
        for (std::size_t k = 1; k < bytes; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            value = value << 6 | (next & 0x3Fu);
        }
        if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            return false;
        }
        i += bytes;
    }
    return true;
}

// text as a TEXT value: a backslash before each backslash, semicolon and
// comma, and a line feed as "\n" (RFC 5545, 3.3.11).
std::string escaped(std::string_view text) {
    std::string value;
    for (const char c : text) {
        if (c == '\\' || c == ';' || c == ',') {
            value += '\\';
            value += c;
        } else if (c == '\n') {
            value += "\\n";
        } else {
            value += c;
        }
    }
    return value;
}

// One content line and its CRLF, folded: no line passes FOLD_OCTETS octets
// (CRLF not counted), and a fold never splits a UTF-8 sequence.
void put_line(Output &output, std::string_view line) {
    std::size_t room = FOLD_OCTETS;
    while (line.size() > room) {
        std::size_t cut = room;
        // Back over continuation bytes (10xxxxxx) to the start of their sequence.
        while ((static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
        output.put(line.substr(0, cut));
        output.put("\r\n ");
        line.remove_prefix(cut);
        room = FOLD_OCTETS - 1;  // the space that begins the line
    }
    output.put(line);
    output.put("\r\n");
}

// The DATE value of the Gregorian date of a JDN, "20010124" (its year 0000 to
// 9999, as ics_year_fault has made sure).
std::string date_value(std::int32_t jdn) {
    zdate rec{};
    rec.jdn = jdn;
    jdn_to_zdate(&rec);
    std::int32_t year = 0, month = 0, day = 0;
    zdate_to_ce_date(&rec, &year, &month, &day);
    char value[8];
    put_four_digits(value, static_cast<std::uint32_t>(year));
    put_four_digits(value + 4, static_cast<std::uint32_t>(month * 100 + day));
    return std::string(value, sizeof value);
}

// An all-day event on the day of jdn, which a later import of the same kind
// of event replaces: its UID is the kind and the JDN.
void put_event(Output &output, std::string_view kind, std::int32_t jdn, const std::string &pattern,
               std::string_view stamp) {
    zdate rec{};
    rec.jdn = jdn;
    jdn_to_zdate(&rec);
    char summary[ZUN_FORMAT_MAX_TEXT + 1];
    const int length = zun_format(summary, sizeof summary, pattern.c_str(), &rec);
    if (length < 0)
        throw std::runtime_error("cannot write the summary of JDN " + std::to_string(jdn));
    put_line(output, "BEGIN:VEVENT");
    put_line(output, "UID:" + std::string(kind) + "-" + std::to_string(jdn) + "@zun");
    put_line(output, "DTSTAMP:" + std::string(stamp));
    put_line(output, "DTSTART;VALUE=DATE:" + date_value(jdn));
    put_line(output, "DTEND;VALUE=DATE:" + date_value(jdn + 1));
    put_line(output,
             "SUMMARY:" + escaped(std::string_view(summary, static_cast<std::size_t>(length))));
    // A day of the calendar, not an appointment: the time stays free.
    put_line(output, "TRANSP:TRANSPARENT");
    put_line(output, "END:VEVENT");
}

}  // namespace

std::string ics_year_fault(const std::string &text) {
    zdate first{};
    std::string fault;
    if (!read_year(text, first, fault)) return fault;
    const std::string year = "year " + year_text(first);
    if (first.jdn < ZUN_FIRST_CE_JDN) {
        return year + " begins on JDN " + std::to_string(first.jdn) +
               ", before the first Gregorian date, 1 March -4800 (JDN " +
               std::to_string(ZUN_FIRST_CE_JDN) + "): a day before it has no Gregorian date";
    }
    // The day after the last, where the last event ends.
    const std::int64_t end = std::int64_t{first.jdn} + zun_days_in_year(first.year);
    if (first.jdn < zun_gregorian_to_jdn(FIRST_FOUR_DIGIT_YEAR, 1, 1) ||
        end > zun_gregorian_to_jdn(LAST_FOUR_DIGIT_YEAR, 12, 31)) {
        return year +
               " has days outside the Gregorian years 0000 to 9999, the years of a "
               "calendar file";
    }
    return {};
}

std::string ics_pattern_fault(std::string_view pattern) {
    if (is_calendar_text(pattern)) return {};
    return "the pattern of a calendar's summaries must be UTF-8 without control characters but "
           "the tab: " +
           quoted(pattern);
}

std::string ics_timestamp() {
    using namespace std::chrono;
    constexpr auto FIRST = sys_seconds{sys_days{year{FIRST_FOUR_DIGIT_YEAR} / January / 1}};
    constexpr auto LAST =
        sys_seconds{sys_days{year{LAST_FOUR_DIGIT_YEAR + 1} / January / 1}} - seconds{1};
    sys_seconds when{};
    if (const char *epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr) {
        const std::string_view text = epoch;
        std::int64_t count = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
        if (text.empty() || text.front() < '0' || text.front() > '9' ||
            end != text.data() + text.size() || error != std::errc{} ||
            count > LAST.time_since_epoch().count()) {
            throw std::runtime_error("SOURCE_DATE_EPOCH is " + quoted(text) +
                                     ": not a count of seconds since 1970-01-01 up to the end of "
                                     "9999");
        }
        when = sys_seconds{seconds{count}};
    } else {
        when = floor<seconds>(system_clock::now());
        if (when < FIRST || when > LAST) {
            throw std::runtime_error("the clock is outside the years 0000 to 9999");
        }
    }
    const sys_days day = floor<days>(when);
    const year_month_day date{day};
    const hh_mm_ss time{when - day};
    // YYYYMMDDTHHMMSSZ
    char stamp[16];
    put_four_digits(stamp, static_cast<std::uint32_t>(static_cast<int>(date.year())));
    put_four_digits(stamp + 4,
                    static_cast<unsigned>(date.month()) * 100 + static_cast<unsigned>(date.day()));
    stamp[8] = 'T';
    put_four_digits(
        stamp + 9, static_cast<std::uint32_t>(time.hours().count() * 100 + time.minutes().count()));
    std::memcpy(stamp + 13, DIGIT_PAIRS + 2 * time.seconds().count(), 2);
    stamp[15] = 'Z';
    return std::string(stamp, sizeof stamp);
}

void write_ics(Output &output, const std::string &year, const std::string &pattern, bool months,
               std::string_view stamp) {
    zdate first{};
    std::string fault;
    read_year(year, first, fault);
    put_line(output, "BEGIN:VCALENDAR");
    put_line(output, "VERSION:2.0");
    put_line(output, "PRODID:-//zun//zun-convert " + std::to_string(ZUN_VERSION_MAJOR) + "." +
                         std::to_string(ZUN_VERSION_MINOR) + "." +
                         std::to_string(ZUN_VERSION_PATCH) + "//EN");
    put_line(output, "CALSCALE:GREGORIAN");
    if (months) {
        for (std::int32_t month = 1; month <= zun_months_in_year(first.year); ++month) {
            zdate start = first;
            start.month = month;
            put_event(output, "month", zdate_to_jdn(&start), pattern, stamp);
        }
    } else {
        const std::int32_t days = zun_days_in_year(first.year);
        for (std::int32_t day = 0; day < days; ++day) {
            put_event(output, "day", first.jdn + day, pattern, stamp);
        }
    }
    put_line(output, "END:VCALENDAR");
}

}  // namespace zun_convert
