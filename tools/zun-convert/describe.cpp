// Words and text for dates and refusals; see describe.hpp.
#include "describe.hpp"

#include <algorithm>
#include <array>

#include "zun_format.h"
#include "zun_text.h"

namespace zun_convert {
namespace {

// The status codes and their names, from zun.h's list and the formatter's
// (ERR_TEXT_FORM, ERR_TEXT_MISMATCH, ...).
struct Status {
    std::int32_t code;
    std::string_view name;
};
#define ZUN_CONVERT_STATUS(value, name, message) Status{name, #name},
constexpr std::array STATUSES{ZUN_STATUS_LIST(ZUN_CONVERT_STATUS)
                                  ZUN_FORMAT_ERROR_LIST(ZUN_CONVERT_STATUS)};
#undef ZUN_CONVERT_STATUS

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

// The words are zun_describe's, as every host gives them; a status of the
// formatter's list (ERR_TEXT_FORM) has its own words.
void put_refusal_message(Cursor &out, const zdate &rec) {
    if (zun_status_name(rec.error) == nullptr) {
        if (const char *words = zun_format_error_message(rec.error); words != nullptr) {
            out << std::string_view(words);
            return;
        }
    }
    char message[ZUN_MESSAGE_SIZE];
    out << std::string_view(message, zun_describe(message, sizeof message, &rec));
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
