// Fuzzes zun-convert's handling of its input: arbitrary bytes, read in pieces
// of a size the input chooses, go through convert_stream, the function that
// the tool runs on standard input. Each line of the input (ended by LF, CR or
// CR LF; a byte-order mark at the start skipped) must give exactly one row of
// seven columns, in order, none lost or merged: its bytes (or the start of a
// line longer than the limit) as the first column, and the date, day of the
// cycle, JDN, Gregorian date and status that a direct call of the library on
// that line gives. With --gregorian, the lines are Gregorian dates, read here
// on their own.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "convert.hpp"
#include "fuzz_check.hpp"
#include "input.hpp"
#include "output.hpp"
#include "zun.h"
#include "zun_format.h"
#include "zun_gregorian.h"
#include "zun_parse.h"
#include "zun_text.h"

namespace {

// The input as the tool's reader sees it, in pieces of the size it asks for.
struct Pieces {
    const std::uint8_t *p;
    std::size_t left;
};

std::ptrdiff_t read_piece(void *context, char *into, std::size_t room) {
    auto &in = *static_cast<Pieces *>(context);
    const std::size_t n = std::min(room, in.left);
    std::memcpy(into, in.p, n);
    in.p += n;
    in.left -= n;
    return static_cast<std::ptrdiff_t>(n);
}

// The lines of the input, found here on their own.
std::vector<std::string_view> split_lines(std::string_view data) {
    if (data.substr(0, 3) == "\xEF\xBB\xBF") data.remove_prefix(3);
    std::vector<std::string_view> lines;
    std::size_t i = 0;
    while (i < data.size()) {
        std::size_t j = i;
        while (j < data.size() && data[j] != '\n' && data[j] != '\r') ++j;
        lines.push_back(data.substr(i, j - i));
        if (j + 1 < data.size() && data[j] == '\r' && data[j + 1] == '\n') ++j;
        i = j + 1;
    }
    return lines;
}

// Bytes as the plain output shows them: printable ASCII but '\', escapes else.
std::string visible(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        char hex[5];
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (b >= 0x20 && b < 0x7f) {
            out += c;
        } else {
            std::snprintf(hex, sizeof hex, "\\x%02x", b);
            out += hex;
        }
    }
    return out;
}

std::string status_name(std::int32_t code) {
    const char *name = zun_format_error_name(code);  // zun.h's list and the formatter's
    return name != nullptr ? name : "?";
}

std::vector<std::string_view> split(std::string_view text, char at) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t end = text.find(at);
        parts.push_back(text.substr(0, end));
        if (end == std::string_view::npos) return parts;
        text.remove_prefix(end + 1);
    }
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The status and JDN of a --gregorian line, read here on its own: the text up
// to a NUL as an ISO 8601 date (four year digits, or a sign and at least
// four; two each of month and day), its leap years from the whole year's
// remainder by 400, however long the year is written.
struct GregorianLine {
    std::string status;
    std::int32_t jdn;
};

GregorianLine read_gregorian_line(std::string_view line) {
    std::string_view t = line.substr(0, line.find('\0'));
    const bool is_signed = !t.empty() && (t[0] == '+' || t[0] == '-');
    const bool negative = is_signed && t[0] == '-';
    if (is_signed) t.remove_prefix(1);
    std::size_t digits = 0;
    while (digits < t.size() && is_digit(t[digits])) ++digits;
    std::string_view year = t.substr(0, digits);
    t.remove_prefix(digits);
    const GregorianLine no_day{"NOT_A_GREGORIAN_DATE", 0};
    if ((is_signed ? digits < 4 : digits != 4) || t.size() != 6 || t[0] != '-' || t[3] != '-' ||
        !is_digit(t[1]) || !is_digit(t[2]) || !is_digit(t[4]) || !is_digit(t[5])) {
        return no_day;
    }
    const int month = (t[1] - '0') * 10 + (t[2] - '0');
    const int day = (t[4] - '0') * 10 + (t[5] - '0');
    int remainder = 0;  // of the year's magnitude by 400
    for (const char c : year) remainder = (remainder * 10 + (c - '0')) % 400;
    if (negative) remainder = (400 - remainder) % 400;
    const bool leap = remainder % 4 == 0 && (remainder % 100 != 0 || remainder == 0);
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || day > DAYS[month - 1] + (leap && month == 2)) {
        return no_day;
    }
    while (year.size() > 1 && year[0] == '0') year.remove_prefix(1);
    if (year.size() > 12) return {negative ? "ERR_CE_RANGE" : "ERR_CYCLE_RANGE", 0};
    std::int64_t magnitude = 0;
    for (const char c : year) magnitude = magnitude * 10 + (c - '0');
    const std::int64_t jdn = zun_gregorian_to_jdn(negative ? -magnitude : magnitude, month, day);
    if (jdn < ZUN_FIRST_CE_JDN) return {"ERR_CE_RANGE", 0};
    if (jdn > ZUN_MAX_JDN) return {"ERR_CYCLE_RANGE", 0};
    return {"ERR_NONE", static_cast<std::int32_t>(jdn)};
}

// The row the library's own calls give for a line of at most MAX_LINE_BYTES:
// read as a date text, or with `gregorian` as a Gregorian date.
void check_row(std::string_view line, const std::vector<std::string_view> &columns,
               bool gregorian) {
    const std::string text(line);  // NUL-terminated: the library reads up to a NUL
    zdate rec{};
    std::int32_t y = 0, m = 0, d = 0;
    std::string refusal;  // the status of a refused line
    if (gregorian) {
        const GregorianLine read = read_gregorian_line(line);
        std::int64_t year = 0;
        std::int32_t month = 0, day = 0;
        if (read.status == "ERR_NONE") {
            rec.jdn = read.jdn;
            jdn_to_zdate(&rec);
            FUZZ_CHECK(zdate_to_ce_date(&rec, &y, &m, &d) == 1);
        } else if (read.status == "NOT_A_GREGORIAN_DATE" &&
                   zun_read_iso_date_time(text.c_str(), &year, &month, &day) == 1) {
            // A date and a time of day: the date it writes, as the date alone gives it.
            char date_alone[32];
            std::snprintf(date_alone, sizeof date_alone, "%.10s", text.c_str());
            const GregorianLine alone = read_gregorian_line(date_alone);
            if (text[0] == '+' || text[0] == '-' || alone.status != "ERR_NONE") return;
            rec.jdn = alone.jdn;
            jdn_to_zdate(&rec);
            FUZZ_CHECK(zdate_to_ce_date(&rec, &y, &m, &d) == 1);
        } else {
            refusal = read.status;
        }
    } else if (zdate_str_to_zdate(text.c_str(), &rec) != 1) {
        refusal = status_name(rec.error);
    } else if (zun_check_text_form(text.c_str(), &rec) != 1 ||
               std::strlen(text.c_str()) != text.size()) {
        // Read strictly, the whole line must be a date text.
        refusal = "ERR_TEXT_FORM";
    } else if (zdate_to_ce_date(&rec, &y, &m, &d) != 1) {
        refusal = status_name(rec.error);
    }
    FUZZ_CHECK(columns[0] == visible(line));
    if (!refusal.empty()) {
        FUZZ_CHECK(columns[1].empty() && columns[2].empty() && columns[3].empty() &&
                   columns[4].empty());
        FUZZ_CHECK(columns[5] == refusal && !columns[6].empty());
        return;
    }
    char date[64], iso[32];
    std::snprintf(date, sizeof date, "%d-%d-%d-%d", rec.cycle, rec.year, rec.month, rec.day);
    const long long magnitude = y < 0 ? -static_cast<long long>(y) : y;
    std::snprintf(iso, sizeof iso, "%s%04lld-%02d-%02d", y < 0 ? "-" : (y > 9999 ? "+" : ""),
                  magnitude, m, d);
    FUZZ_CHECK(columns[1] == date && columns[2] == std::to_string(rec.day_of_cycle) &&
               columns[3] == std::to_string(rec.jdn) && columns[4] == iso);
    FUZZ_CHECK(columns[5] == "ERR_NONE" && columns[6].empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the size of the pieces that each read gives, and
    // with its top bit whether the lines are date texts or Gregorian dates.
    static constexpr std::size_t PIECES[] = {1,  2,    3,    7,
                                             64, 1000, 4097, zun_convert::BlockReader::READ_BYTES};
    Pieces in{data + 1, size - 1};
    const std::string_view bytes(reinterpret_cast<const char *>(data + 1), size - 1);

    zun_convert::Options options;
    options.gregorian = (data[0] & 0x80) != 0;
    zun_convert::BlockReader reader(read_piece, &in,
                                    PIECES[data[0] % (sizeof PIECES / sizeof PIECES[0])]);
    zun_convert::Output output;  // in memory
    output.put(zun_convert::TSV_HEADER);
    const bool all_converted = zun_convert::convert_stream(reader, output, options, 1);
    FUZZ_CHECK(!reader.failed() && !output.failed());

    const std::vector<std::string_view> lines = split_lines(bytes);
    std::vector<std::string_view> rows = split(output.held(), '\n');
    FUZZ_CHECK(rows.back().empty());  // every row ends with a line feed
    rows.pop_back();
    FUZZ_CHECK(rows.size() == lines.size() + 1);  // no line lost or merged
    FUZZ_CHECK(std::string_view(zun_convert::TSV_HEADER) == std::string(rows[0]) + "\n");
    bool every_line_converted = true;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string_view> columns = split(rows[i + 1], '\t');
        FUZZ_CHECK(columns.size() == 7);
        every_line_converted = every_line_converted && columns[5] == "ERR_NONE";
        if (lines[i].size() <= zun_convert::MAX_LINE_BYTES) {
            check_row(lines[i], columns, options.gregorian);
            continue;
        }
        // Too long: refused, shown by its start (cut back to a whole UTF-8 sequence).
        bool start_shown = false;
        for (std::size_t n = zun_convert::QUOTED_LINE_BYTES - 3;
             n <= zun_convert::QUOTED_LINE_BYTES; ++n) {
            start_shown = start_shown || columns[0] == visible(lines[i].substr(0, n));
        }
        FUZZ_CHECK(start_shown);
        FUZZ_CHECK(columns[1].empty() && columns[4].empty() && columns[5] == "LINE_TOO_LONG");
        FUZZ_CHECK(columns[6].find(std::to_string(lines[i].size()) + " bytes") !=
                   std::string_view::npos);
    }
    FUZZ_CHECK(all_converted == every_line_converted);
    return 0;
}
