// Reading a date text: three or four decimal numbers separated by '-', the
// form chosen by the count of '-' in the whole text. Bytes are classified by
// fixed rules that follow no locale.
#include "date_text.hpp"

#include <cstdint>

#include "rules.hpp"  // validate_zdate
#include "status.hpp"
#include "zun.h"

namespace zun::engine {
namespace {

constexpr char SEPARATOR = '-';
constexpr std::int32_t MIN_SEPARATORS = 2;    // year-month-day
constexpr std::int32_t MAX_SEPARATORS = 4;    // -cycle-year-month-day
constexpr std::int32_t CYCLE_SEPARATORS = 3;  // cycle-year-month-day
static_assert(ZUN_MIN_SEPARATORS == MIN_SEPARATORS && ZUN_MAX_SEPARATORS == MAX_SEPARATORS,
              "ZUN_MIN_SEPARATORS or ZUN_MAX_SEPARATORS disagrees with the forms of a date text");
static_assert(ZUN_DEFAULT_CYCLE == DEFAULT_CYCLE, "ZUN_DEFAULT_CYCLE disagrees with DEFAULT_CYCLE");

// White space is exactly tab, line feed, vertical tab, form feed, carriage
// return and space; digits exactly '0' to '9'. Bytes 128 to 255 are neither.
constexpr bool is_space(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// Reads a number field at p: optional white space, at most one sign, digits;
// the first other byte ends it, and a field without digits reads 0. A value
// beyond 32 bits saturates to INT32_MAX, or to INT32_MIN with a '-' sign, so
// an impossible number is never read as a different date. p is not moved.
std::int32_t read_number(const char *p) {
    const auto *s = reinterpret_cast<const unsigned char *>(p);
    while (is_space(*s)) ++s;
    bool negative = false;
    if (*s == '+' || *s == '-') {
        negative = *s == '-';
        ++s;
    }
    // The magnitude, held in 64 bits and capped just above the 32-bit range.
    constexpr std::int64_t LIMIT = std::int64_t{INT32_MAX} + 1;  // 2147483648
    std::int64_t magnitude = 0;                                  // [0, LIMIT]
    for (; is_digit(*s); ++s) {
        magnitude = magnitude * 10 + (*s - '0');
        if (magnitude > LIMIT) magnitude = LIMIT;
    }
    if (negative) return static_cast<std::int32_t>(-magnitude);  // [INT32_MIN, 0]
    return static_cast<std::int32_t>(magnitude < LIMIT ? magnitude : INT32_MAX);
}

// The character after the first '-' at or after p. The count of '-' made
// beforehand guarantees that one is found before the terminating NUL.
const char *after_separator(const char *p) {
    while (*p != SEPARATOR) ++p;
    return p + 1;
}

}  // namespace

std::int32_t zdate_str_to_zdate(const char *text, zdate *rec) {
    if (rec == nullptr) return 0;
    if (text == nullptr || *text == '\0') return set_error(rec, ERR_EMPTY_TEXT);

    std::int32_t separators = 0;
    for (const char *c = text; *c != '\0'; ++c) {
        // Past MAX_SEPARATORS the count no longer matters, only the stop at NUL.
        if (*c == SEPARATOR && separators <= MAX_SEPARATORS) ++separators;
    }
    if (separators < MIN_SEPARATORS || separators > MAX_SEPARATORS) {
        return set_error(rec, ERR_SEPARATOR_COUNT);
    }

    const char *p = text;
    std::int32_t cycle = DEFAULT_CYCLE;
    if (separators == CYCLE_SEPARATORS) {
        cycle = read_number(p);
        p = after_separator(p);
    } else if (separators == MAX_SEPARATORS) {
        // A '-' in first position is only the sign of the cycle: the search
        // that ends the cycle starts at the second character.
        cycle = read_number(p);
        p = after_separator(p + 1);
    }
    const std::int32_t year = read_number(p);
    p = after_separator(p);
    const std::int32_t month = read_number(p);
    p = after_separator(p);
    const std::int32_t day = read_number(p);

    rec->cycle = cycle;
    rec->year = year;
    rec->month = month;
    rec->day = day;
    rec->day_of_cycle = 0;
    rec->jdn = 0;
    return validate_zdate(rec);
}

}  // namespace zun::engine
