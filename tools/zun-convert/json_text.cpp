// JSON strings of untrusted bytes; see json_text.hpp.
#include "json_text.hpp"

#include <cstdint>

namespace zun_convert {
namespace {

constexpr char HEX[] = "0123456789abcdef";

// \uNNNN for a code point of the Basic Multilingual Plane.
void put_unicode_escape(Cursor &out, std::uint32_t unit) {
    out << "\\u" << HEX[(unit >> 12) & 0xf] << HEX[(unit >> 8) & 0xf] << HEX[(unit >> 4) & 0xf]
        << HEX[unit & 0xf];
}

void put_code_point(Cursor &out, std::uint32_t code_point) {
    if (code_point <= 0xffff) {
        put_unicode_escape(out, code_point);
    } else {
        // UTF-16: a high surrogate for the upper bits, a low one for the lower ten.
        put_unicode_escape(out, 0xd7c0 + (code_point >> 10));
        put_unicode_escape(out, 0xdc00 + (code_point & 0x3ff));
    }
}

constexpr std::uint32_t REPLACEMENT = 0xfffd;

// An ASCII byte: as it is, or with a backslash.
void put_ascii(Cursor &out, unsigned char byte) {
    switch (byte) {
        case '"':
            out << "\\\"";
            return;
        case '\\':
            out << "\\\\";
            return;
        case '\b':
            out << "\\b";
            return;
        case '\t':
            out << "\\t";
            return;
        case '\n':
            out << "\\n";
            return;
        case '\f':
            out << "\\f";
            return;
        case '\r':
            out << "\\r";
            return;
        default:
            if (byte < 0x20 || byte == 0x7f) {
                put_unicode_escape(out, byte);
            } else {
                out << static_cast<char>(byte);
            }
    }
}

// The well-formed UTF-8 sequences: the lead byte gives the length, the
// bits it carries and the range of the second byte (which shuts out overlong
// forms, the surrogates and code points above U+10FFFF); later bytes are
// 0x80 to 0xbf.
struct Lead {
    int length;  // 0: the byte begins no sequence
    std::uint32_t bits;
    unsigned char second_low, second_high;
};

constexpr Lead lead_of(unsigned char byte) {
    if (byte >= 0xc2 && byte <= 0xdf) return {2, byte & 0x1fu, 0x80, 0xbf};
    if (byte == 0xe0) return {3, 0, 0xa0, 0xbf};
    if (byte == 0xed) return {3, 0xd, 0x80, 0x9f};
    if (byte >= 0xe1 && byte <= 0xef) return {3, byte & 0x0fu, 0x80, 0xbf};
    if (byte == 0xf0) return {4, 0, 0x90, 0xbf};
    if (byte >= 0xf1 && byte <= 0xf3) return {4, byte & 0x07u, 0x80, 0xbf};
    if (byte == 0xf4) return {4, 4, 0x80, 0x8f};
    return {0, 0, 0, 0};
}

}  // namespace

void put_json_string(Cursor &out, std::string_view text) {
    out << '"';
    if (is_plain_ascii(text, '"', '\\')) {
        out << text << '"';
        return;
    }
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const auto *const end = p + text.size();
    while (p < end) {
        // A run of bytes that stand for themselves, at once.
        const unsigned char *run = p;
        while (run < end && *run >= 0x20 && *run < 0x7f && *run != '"' && *run != '\\') ++run;
        out << std::string_view(reinterpret_cast<const char *>(p),
                                static_cast<std::size_t>(run - p));
        p = run;
        if (p == end) break;
        if (*p < 0x80) {
            put_ascii(out, *p++);
            continue;
        }
        const Lead lead = lead_of(*p);
        if (lead.length == 0) {
            put_unicode_escape(out, REPLACEMENT);
            ++p;
            continue;
        }
        std::uint32_t code_point = lead.bits;
        const unsigned char *q = p + 1;
        bool whole = true;
        for (int k = 1; k < lead.length; ++k, ++q) {
            const unsigned char low = k == 1 ? lead.second_low : 0x80;
            const unsigned char high = k == 1 ? lead.second_high : 0xbf;
            if (q == end || *q < low || *q > high) {
                whole = false;
                break;
            }
            code_point = (code_point << 6) | (*q & 0x3fu);
        }
        // A broken sequence: one replacement, then the byte that broke it
        // (if any) begins anew.
        put_code_point(out, whole ? code_point : REPLACEMENT);
        p = q;
    }
    out << '"';
}

}  // namespace zun_convert
