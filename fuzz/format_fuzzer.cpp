// Fuzzes zun_format (zun_format.h) with arbitrary pattern bytes and a valid or
// invalid record, at every buffer size from 0 to the text's length + 1: the
// result is the same at every size and what an unbounded buffer gets; nothing
// is written at or past size (the rest of the buffer stays as it was); what
// is written ends with a NUL and is the start of the whole text (an empty text
// on failure); the record is left alone; and a failure is one that the
// pattern or the date explains, the pattern's own the one zun_format_check
// gives.
//
// The input: byte 0 chooses the record (bit 0 set: the date of the JDN in
// bytes 1 to 4, else the four fields of bytes 1 to 16 as they are, mostly no
// date); bytes 1 to 16 are four 32-bit fields, zero-filled; the rest is the
// pattern, which ends at its first NUL or with the input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_check.hpp"
#include "fuzz_record.hpp"
#include "zun.h"
#include "zun_format.h"

using zun_fuzz::same;

namespace {

constexpr std::size_t FIELDS_AT = 1;
constexpr std::size_t PATTERN_AT = FIELDS_AT + 4 * sizeof(std::int32_t);
constexpr std::size_t GUARD = 32;
constexpr unsigned char UNTOUCHED = 0xA5;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::int32_t fields[4] = {0, 0, 0, 0};
    if (size > FIELDS_AT) {
        std::memcpy(fields, data + FIELDS_AT,
                    size - FIELDS_AT < sizeof fields ? size - FIELDS_AT : sizeof fields);
    }
    zdate rec{};
    if (size > 0 && (data[0] & 1) != 0) {
        rec.jdn = fields[0];
        jdn_to_zdate(&rec);
    } else {
        rec.cycle = fields[0];
        rec.year = fields[1];
        rec.month = fields[2];
        rec.day = fields[3];
    }
    const std::string pattern =
        size > PATTERN_AT
            ? std::string(reinterpret_cast<const char *>(data) + PATTERN_AT, size - PATTERN_AT)
            : std::string();
    const zdate before = rec;

    // The unbounded buffer: the whole text.
    std::vector<char> whole(ZUN_FORMAT_MAX_TEXT + 1 + GUARD, static_cast<char>(UNTOUCHED));
    const int result = zun_format(whole.data(), ZUN_FORMAT_MAX_TEXT + 1, pattern.c_str(), &rec);
    FUZZ_CHECK(same(rec, before));
    FUZZ_CHECK(result <= ZUN_FORMAT_MAX_TEXT);
    for (std::size_t i = ZUN_FORMAT_MAX_TEXT + 1; i < whole.size(); ++i)
        FUZZ_CHECK(whole[i] == static_cast<char>(UNTOUCHED));
    const std::size_t length = result > 0 ? static_cast<std::size_t>(result) : 0;
    FUZZ_CHECK(whole[length] == '\0');
    FUZZ_CHECK(std::memchr(whole.data(), '\0', length) == nullptr);

    // The pattern's own failure is the one zun_format_check gives.
    const int code = result < 0 ? -result : 0;
    const bool pattern_fault = code == ERR_PATTERN_DIRECTIVE || code == ERR_PATTERN_LONE_PERCENT ||
                               code == ERR_PATTERN_LENGTH;
    FUZZ_CHECK(zun_format_check(pattern.c_str()) == (pattern_fault ? result : 0));
    if (result < 0) {
        // A failure the pattern or the date explains, named in the lists.
        FUZZ_CHECK(zun_format_error_name(code) != nullptr);
        zdate judged = rec;
        zdate_to_jdn(&judged);
        if (!pattern_fault) {
            if (judged.valid == 0) {
                FUZZ_CHECK(code == judged.error);
            } else {
                std::int32_t y = 0, m = 0, d = 0;
                FUZZ_CHECK(code == ERR_CE_RANGE && zdate_to_ce_date(&judged, &y, &m, &d) == 0);
            }
        }
    }
    // The length is judged first, by the pattern's bytes up to its NUL.
    FUZZ_CHECK((result == -ERR_PATTERN_LENGTH) ==
               (std::strlen(pattern.c_str()) > ZUN_FORMAT_MAX_PATTERN));

    // Every size up to the length + 1, and the empty buffer without one. One
    // buffer serves: before each call its first n bytes are reset, and after
    // it everything from n on must still be as it was.
    FUZZ_CHECK(zun_format(nullptr, 0, pattern.c_str(), &rec) == result);
    static const std::vector<unsigned char> untouched(ZUN_FORMAT_MAX_TEXT + 2 + GUARD, UNTOUCHED);
    std::vector<unsigned char> buffer = untouched;
    char *out = reinterpret_cast<char *>(buffer.data());
    for (std::size_t n = 0; n <= length + 1; ++n) {
        std::memset(out, UNTOUCHED, n);
        FUZZ_CHECK(zun_format(n == 0 ? nullptr : out, n, pattern.c_str(), &rec) == result);
        FUZZ_CHECK(std::memcmp(out + n, untouched.data(), buffer.size() - n) == 0);
        if (n == 0) continue;
        const std::size_t kept = length < n - 1 ? length : n - 1;
        FUZZ_CHECK(std::memcmp(out, whole.data(), kept) == 0);
        FUZZ_CHECK(out[kept] == '\0');
    }
    FUZZ_CHECK(same(rec, before));
    return 0;
}
