// Fuzzes zun_parse (zun_parse.h) with arbitrary text and pattern bytes: each
// is copied into a heap buffer of its own that ends with its NUL, so that a
// read past either NUL is a sanitizer report. The result is 1 or 0 with valid
// the same and error a named status; a success is a date that zdate_to_jdn
// accepts as it stands, and what zun_format writes of it by the pattern reads
// back as the same record (but for a pattern whose digit fields side by side
// are ambiguous, as zun_parse.h says); a failure leaves day_of_cycle and jdn
// 0, and a pattern's own failure is the one zun_format_check gives.
// zun_parse_describe gives the same length at every buffer size it is given,
// writes nothing at or past the size, ends what it writes with a NUL and is
// empty exactly on a success.
//
// The input: the text, a NUL, then the pattern, which ends at its own NUL or
// with the input (an input without a NUL is a text and an empty pattern).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_check.hpp"
#include "fuzz_record.hpp"
#include "zun.h"
#include "zun_format.h"
#include "zun_parse.h"

using zun_fuzz::same;

namespace {

constexpr std::size_t GUARD = 32;
constexpr unsigned char UNTOUCHED = 0xA5;
constexpr std::size_t MESSAGE_SIZE = 160;  // the longest message and its NUL

// The bytes up to the first NUL at or after from, in a heap buffer of exactly
// their length and a NUL; *next is past that NUL (or the end).
std::unique_ptr<char[]> exact_copy(const std::uint8_t *data, std::size_t size, std::size_t from,
                                   std::size_t *next) {
    const void *nul = from < size ? std::memchr(data + from, 0, size - from) : nullptr;
    const std::size_t end =
        nul != nullptr ? static_cast<std::size_t>(static_cast<const std::uint8_t *>(nul) - data)
                       : size;
    const std::size_t length = end > from ? end - from : 0;
    std::unique_ptr<char[]> copy(new char[length + 1]);
    if (length > 0) std::memcpy(copy.get(), data + from, length);
    copy[length] = '\0';
    *next = end + 1;
    return copy;
}

// The digits that a directive's field has at least and at most: the pattern
// reader's own table; 0 and 0 for a field that is not digits alone.
void widths(const char *directive, int *least, int *most) {
    int unpadded = 0;
    const char letter = zun_parse_letter_(directive, &unpadded);
    zun_parse_digit_widths_(letter, unpadded, least, most);
}

// Whether the good pattern has digits that zun_parse.h names ambiguous: a
// field that may take fewer digits than its most (%Y %K %J %Q %-m %-d), then
// only digit fields of one width, then another such field, %e, %i or a digit
// of the pattern's own. The text zun_format writes by it may read as another
// date, or not at all.
bool ambiguous(const char *pattern) {
    bool open = false;  // such a field since the last byte that ends a run of digits
    for (std::size_t i = 0; pattern[i] != '\0';) {
        if (pattern[i] != '%') {
            if (open && pattern[i] >= '0' && pattern[i] <= '9') return true;
            open = false;
            ++i;
            continue;
        }
        const char letter = pattern[i + 1] == '-' ? pattern[i + 2] : pattern[i + 1];
        int least, most;
        widths(pattern + i, &least, &most);
        if (least != most || letter == 'e' || letter == 'i') {
            if (open) return true;
            open = least != most;
        } else if (least == 0) {
            open = false;
        }
        i += pattern[i + 1] == '-' ? 3 : 2;
    }
    return false;
}

// zun_parse_describe into a buffer of n bytes and a guard: the same length
// every time, nothing written at or past n, a NUL ending what was written.
std::size_t describe_into(std::size_t n, const char *text, const char *pattern, const char *whole) {
    unsigned char buffer[MESSAGE_SIZE + GUARD];
    std::memset(buffer, UNTOUCHED, sizeof buffer);
    char *out = reinterpret_cast<char *>(buffer);
    const std::size_t length = zun_parse_describe(n == 0 ? nullptr : out, n, text, pattern);
    for (std::size_t i = n; i < sizeof buffer; ++i) FUZZ_CHECK(buffer[i] == UNTOUCHED);
    if (n > 0 && whole != nullptr) {
        const std::size_t kept = length < n - 1 ? length : n - 1;
        FUZZ_CHECK(std::memcmp(out, whole, kept) == 0 && out[kept] == '\0');
    }
    return length;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::size_t next = 0;
    const std::unique_ptr<char[]> text = exact_copy(data, size, 0, &next);
    const std::unique_ptr<char[]> pattern = exact_copy(data, size, next, &next);

    zdate rec;
    std::memset(&rec, 0x55, sizeof rec);
    const int result = zun_parse(text.get(), pattern.get(), &rec);
    FUZZ_CHECK(result == 0 || result == 1);
    FUZZ_CHECK(rec.valid == result);
    FUZZ_CHECK(zun_format_error_name(rec.error) != nullptr);
    const int pattern_fault = -zun_format_check(pattern.get());
    if (pattern_fault != ERR_NONE) FUZZ_CHECK(result == 0 && rec.error == pattern_fault);

    if (result == 1) {
        // A date as the library holds it.
        FUZZ_CHECK(rec.error == ERR_NONE);
        zdate judged = rec;
        FUZZ_CHECK(zdate_to_jdn(&judged) == rec.jdn && same(judged, rec));
        // What the formatter writes of it by the pattern reads back as it.
        char written[ZUN_FORMAT_MAX_TEXT + 1];
        const int length = zun_format(written, sizeof written, pattern.get(), &rec);
        FUZZ_CHECK(length >= 0);
        if (!ambiguous(pattern.get())) {
            const std::size_t n = static_cast<std::size_t>(length);
            std::unique_ptr<char[]> again(new char[n + 1]);
            std::memcpy(again.get(), written, n + 1);
            zdate back;
            std::memset(&back, 0x55, sizeof back);
            FUZZ_CHECK(zun_parse(again.get(), pattern.get(), &back) == 1);
            FUZZ_CHECK(same(back, rec));
        }
    } else {
        FUZZ_CHECK(rec.error != ERR_NONE && rec.day_of_cycle == 0 && rec.jdn == 0);
    }

    // The message: empty exactly on a success, at most 159 bytes, the same at
    // the sizes 0, 1, a size the input chooses, and in full.
    char whole[MESSAGE_SIZE];
    const std::size_t length = zun_parse_describe(whole, sizeof whole, text.get(), pattern.get());
    FUZZ_CHECK(length < MESSAGE_SIZE && std::strlen(whole) == length);
    FUZZ_CHECK((length == 0) == (result == 1));
    const std::size_t chosen = size > 0 ? data[size - 1] % MESSAGE_SIZE : 0;
    for (const std::size_t n : {std::size_t{0}, std::size_t{1}, chosen, length, length + 1})
        FUZZ_CHECK(describe_into(n, text.get(), pattern.get(), whole) == length);
    return 0;
}
