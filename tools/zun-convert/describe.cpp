// Words and text for dates and refusals; see describe.hpp.
#include "describe.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

#include "zun.hpp"

namespace zun_convert {
namespace {

// The status codes and their names, from zun.h's list.
struct Status {
    std::int32_t code;
    const char *name;
};
#define ZUN_CONVERT_STATUS(value, name, message) Status{name, #name},
constexpr std::array STATUSES{ZUN_STATUS_LIST(ZUN_CONVERT_STATUS)};
#undef ZUN_CONVERT_STATUS

std::string str(std::int32_t value) { return std::to_string(value); }

std::string range(std::int32_t low, std::int32_t high) { return str(low) + " to " + str(high); }

// The '-' that the library counts: those before the first NUL byte.
std::int32_t separator_count(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    return static_cast<std::int32_t>(std::count(text.begin(), text.end(), '-'));
}

}  // namespace

std::string status_name(std::int32_t code) {
    for (const Status &status : STATUSES) {
        if (status.code == code) return status.name;
    }
    return "status " + str(code);
}

std::string refusal_message(const zdate &rec, std::string_view text) {
    switch (rec.error) {
        case ERR_YEAR_RANGE:
            return "year " + str(rec.year) + " is outside " + range(1, ZUN_CYCLE_YEARS);
        case ERR_MONTH_RANGE:
            return "month " + str(rec.month) + " is outside " + range(1, ZUN_MAX_MONTH);
        case ERR_NO_MONTH_13:
            return "year " + str(rec.year) + " is short: it has no month 13";
        case ERR_DAY_RANGE: {
            zdate month = rec;
            const std::int32_t length = zmonth_length(&month);
            return "day " + str(rec.day) + " is outside " + range(1, length) +
                   ", the days of month " + str(rec.month) + " of year " + str(rec.year);
        }
        case ERR_CYCLE_RANGE:
            return "cycle " + str(rec.cycle) + " is outside " +
                   range(-ZUN_MAX_CYCLE, ZUN_MAX_CYCLE);
        case ERR_DAY_OF_CYCLE_RANGE:
            return "the day of the cycle is out of range";
        case ERR_EMPTY_TEXT:
            return "the text is empty";
        case ERR_SEPARATOR_COUNT:
            return "the text holds " + str(separator_count(text)) + " '-'; a date has " +
                   range(ZUN_MIN_SEPARATORS, ZUN_MAX_SEPARATORS);
        case ERR_CE_RANGE:
            return "JDN " + str(rec.jdn) +
                   " is before the first Gregorian date, 1 March -4800 (JDN " +
                   str(ZUN_FIRST_CE_JDN) + ")";
        default:
            return "refused with " + status_name(rec.error);
    }
}

std::string date_text(const zdate &rec) {
    return zun::to_string(zun::date{rec.cycle, rec.year, rec.month, rec.day});
}

std::string iso_date(std::int32_t year, std::int32_t month, std::int32_t day) {
    // ISO 8601 writes years 0 to 9999 with four digits, earlier years with a
    // '-' and at least four digits, later ones with a '+'.
    char buffer[32];
    const char *sign = year < 0 ? "-" : (year > 9999 ? "+" : "");
    const long long magnitude = year < 0 ? -static_cast<long long>(year) : year;
    std::snprintf(buffer, sizeof buffer, "%s%04lld-%02d-%02d", sign, magnitude,
                  static_cast<int>(month), static_cast<int>(day));
    return buffer;
}

std::string visible_text(std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (byte >= 0x20 && byte < 0x7f) {
                    out += c;
                } else {
                    out += "\\x";
                    out += HEX[byte >> 4];
                    out += HEX[byte & 0xf];
                }
        }
    }
    return out;
}

}  // namespace zun_convert
