// Words and text for dates and refusals; see describe.hpp.
#include "describe.hpp"

#include <algorithm>
#include <array>

#include "zun_text.h"

namespace zun_convert {
namespace {

// The status codes and their names, from zun.h's list.
struct Status {
    std::int32_t code;
    std::string_view name;
};
#define ZUN_CONVERT_STATUS(value, name, message) Status{name, #name},
constexpr std::array STATUSES{ZUN_STATUS_LIST(ZUN_CONVERT_STATUS)};
#undef ZUN_CONVERT_STATUS

void put_range(Cursor &out, std::int32_t low, std::int32_t high) { out << low << " to " << high; }

// The '-' that the library counts: those before the first NUL byte.
std::int32_t separator_count(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    return static_cast<std::int32_t>(std::count(text.begin(), text.end(), '-'));
}

}  // namespace

std::string_view status_name(std::int32_t code) {
    for (const Status &status : STATUSES) {
        if (status.code == code) return status.name;
    }
    return {};
}

void put_status_name(Cursor &out, std::int32_t code) {
    const std::string_view name = status_name(code);
    if (name.empty()) {
        out << "status " << code;
    } else {
        out << name;
    }
}

void put_refusal_message(Cursor &out, const zdate &rec, std::string_view text) {
    switch (rec.error) {
        case ERR_YEAR_RANGE:
            out << "year " << rec.year << " is outside ";
            put_range(out, 1, ZUN_CYCLE_YEARS);
            return;
        case ERR_MONTH_RANGE:
            out << "month " << rec.month << " is outside ";
            put_range(out, 1, ZUN_MAX_MONTH);
            return;
        case ERR_NO_MONTH_13:
            out << "year " << rec.year << " is short: it has no month 13";
            return;
        case ERR_DAY_RANGE: {
            zdate month = rec;
            const std::int32_t length = zmonth_length(&month);
            out << "day " << rec.day << " is outside ";
            put_range(out, 1, length);
            out << ", the days of month " << rec.month << " of year " << rec.year;
            return;
        }
        case ERR_CYCLE_RANGE:
            out << "cycle " << rec.cycle << " is outside ";
            put_range(out, -ZUN_MAX_CYCLE, ZUN_MAX_CYCLE);
            return;
        case ERR_DAY_OF_CYCLE_RANGE:
            out << "the day of the cycle is out of range";
            return;
        case ERR_EMPTY_TEXT:
            out << "the text is empty";
            return;
        case ERR_SEPARATOR_COUNT:
            out << "the text holds " << separator_count(text) << " '-'; a date has ";
            put_range(out, ZUN_MIN_SEPARATORS, ZUN_MAX_SEPARATORS);
            return;
        case ERR_CE_RANGE:
            out << "JDN " << rec.jdn << " is before the first Gregorian date, 1 March -4800 (JDN "
                << std::int32_t{ZUN_FIRST_CE_JDN} << ')';
            return;
        default:
            out << "refused with ";
            put_status_name(out, rec.error);
    }
}

// Both texts are written by zun_text.h into a buffer of their own (the writer
// ends them with a NUL, beyond the room that a caller reserved) and copied.
void put_date_text(Cursor &out, const zdate &rec) {
    char text[ZUN_DATE_TEXT_SIZE];
    out << std::string_view(text, zun_write_date_text(text, &rec));
}

void put_iso_date(Cursor &out, std::int32_t year, std::int32_t month, std::int32_t day) {
    char text[ZUN_ISO_DATE_SIZE];
    out << std::string_view(text, zun_write_iso_date(text, year, month, day));
}

void put_visible_text(Cursor &out, std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    const auto plain = [](char c) { return c >= 0x20 && c < 0x7f && c != '\\'; };
    while (!text.empty()) {
        // A run of printable ASCII at once, then one byte with its escape.
        const std::size_t run = static_cast<std::size_t>(
            std::find_if_not(text.begin(), text.end(), plain) - text.begin());
        out << text.substr(0, run);
        if (run == text.size()) return;
        const char c = text[run];
        text.remove_prefix(run + 1);
        switch (c) {
            case '\\':
                out << "\\\\";
                break;
            case '\t':
                out << "\\t";
                break;
            case '\n':
                out << "\\n";
                break;
            case '\r':
                out << "\\r";
                break;
            default: {
                const auto byte = static_cast<unsigned char>(c);
                out << "\\x" << HEX[byte >> 4] << HEX[byte & 0xf];
            }
        }
    }
}

}  // namespace zun_convert
