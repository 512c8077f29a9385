// Fuzzes zun-convert's handling of its input: arbitrary bytes, read in pieces
// of a size the input chooses, go through convert_stream, the function that
// the tool runs on standard input. Each line of the input (ended by LF, CR or
// CR LF; a byte-order mark at the start skipped) must give exactly one row of
// seven columns, in order, none lost or merged: its bytes (or the start of a
// line longer than the limit) as the first column, and the date, day of the
// cycle, JDN, Gregorian date and status that a direct call of the library on
// that line gives.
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
#define FUZZ_STATUS_NAME(value, name, message) \
    if (code == (value)) return #name;
    ZUN_STATUS_LIST(FUZZ_STATUS_NAME)
#undef FUZZ_STATUS_NAME
    return "?";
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

// The row the library's own calls give for a line of at most MAX_LINE_BYTES.
void check_row(std::string_view line, const std::vector<std::string_view> &columns) {
    const std::string text(line);  // NUL-terminated: the library reads up to a NUL
    zdate rec{};
    std::int32_t y = 0, m = 0, d = 0;
    const bool converted =
        zdate_str_to_zdate(text.c_str(), &rec) == 1 && zdate_to_ce_date(&rec, &y, &m, &d) == 1;
    FUZZ_CHECK(columns[0] == visible(line));
    if (!converted) {
        FUZZ_CHECK(columns[1].empty() && columns[2].empty() && columns[3].empty() &&
                   columns[4].empty());
        FUZZ_CHECK(columns[5] == status_name(rec.error) && !columns[6].empty());
        return;
    }
    char date[64], gregorian[32];
    std::snprintf(date, sizeof date, "%d-%d-%d-%d", rec.cycle, rec.year, rec.month, rec.day);
    const long long magnitude = y < 0 ? -static_cast<long long>(y) : y;
    std::snprintf(gregorian, sizeof gregorian, "%s%04lld-%02d-%02d",
                  y < 0 ? "-" : (y > 9999 ? "+" : ""), magnitude, m, d);
    FUZZ_CHECK(columns[1] == date && columns[2] == std::to_string(rec.day_of_cycle) &&
               columns[3] == std::to_string(rec.jdn) && columns[4] == gregorian);
    FUZZ_CHECK(columns[5] == "ERR_NONE" && columns[6].empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the size of the pieces that each read gives.
    static constexpr std::size_t PIECES[] = {1,  2,    3,    7,
                                             64, 1000, 4097, zun_convert::BlockReader::READ_BYTES};
    Pieces in{data + 1, size - 1};
    const std::string_view bytes(reinterpret_cast<const char *>(data + 1), size - 1);

    zun_convert::Options options;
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
            check_row(lines[i], columns);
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
