// Reading a date text: three or four decimal numbers separated by '-', the
// form chosen by the count of '-' in the whole text. Bytes are classified by
// fixed rules that follow no locale. A short text of digits and '-' alone,
// which is what hosts write, is read without a branch on its digits; every
// other text by the rules, character by character.
#include "date_text.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The four numbers of a date text, as the record receives them.
struct Fields {
    std::int32_t cycle, year, month, day;
};

// Stores the fields, 0 in day_of_cycle and jdn, and validates the date.
std::int32_t store_and_validate(const Fields &f, zdate *rec) {
    rec->cycle = f.cycle;
    rec->year = f.year;
    rec->month = f.month;
    rec->day = f.day;
    rec->day_of_cycle = 0;
    rec->jdn = 0;
    return validate_zdate(rec);
}

// A plain text: nothing but digits and '-', in the form year-month-day,
// cycle-year-month-day or -cycle-year-month-day, every field of 1 to 4
// digits, at most SHORT_TEXT bytes (every date of cycles -9999 to 9999
// written without leading zeros, as hosts write them). Such a text reads by
// the rules as its fields say, with no sign but the cycle's and nothing to
// saturate; it is read here 8 bytes at a time, in registers, with no branch
// on its digits. Every other text is read character by character
// (read_date_text).
constexpr std::size_t WORD = 8;  // bytes read at a time
constexpr std::size_t SHORT_TEXT = 2 * WORD;
constexpr std::uint32_t FIELD_DIGITS = 4;
constexpr std::size_t SHORTEST_PLAIN = 5;  // "1-1-1"

// Byte-wise arithmetic on 8 bytes of a 64-bit word (byte i of the text in
// bits 8i to 8i + 7). The tests are exact for every byte value: no carry
// crosses from one byte into the next.
constexpr std::uint64_t EACH_BYTE = 0x0101010101010101;
constexpr std::uint64_t HIGH_BITS = EACH_BYTE * 0x80;
constexpr std::uint64_t LOW_BITS = EACH_BYTE * 0x7F;
constexpr std::uint32_t BYTE_BITS = 8;
constexpr std::uint32_t HIGH_BIT = BYTE_BITS - 1;

// 0x80 in each byte of w that equals c, else 0.
constexpr std::uint64_t bytes_equal(std::uint64_t w, unsigned char c) {
    const std::uint64_t x = w ^ (EACH_BYTE * c);
    return ~(((x & LOW_BITS) + LOW_BITS) | x | LOW_BITS);
}
// 0x80 in each byte of w that is a digit, else 0.
constexpr std::uint64_t digit_bytes(std::uint64_t w) {
    const std::uint64_t low = w & LOW_BITS;
    const std::uint64_t from_0 = low + EACH_BYTE * (0x80 - '0');      // high bit: at least '0'
    const std::uint64_t past_9 = low + EACH_BYTE * (0x80 - '9' - 1);  // high bit: above '9'
    return from_0 & ~past_9 & ~w & HIGH_BITS;
}
// The high bit of each byte gathered into bit i for byte i: a multiplication
// moves bit 8i to bit 56 + i, with no two products on the same bit.
constexpr std::uint64_t GATHER = 0x0102040810204080;
constexpr std::uint32_t GATHER_SHIFT = 56;
constexpr std::uint32_t byte_mask(std::uint64_t high) {
    return static_cast<std::uint32_t>((high >> HIGH_BIT) * GATHER >> GATHER_SHIFT);
}

// The byte-wise tests against the tests of one byte above, for every byte
// value in every place of a word, among neighbours of other values.
template <typename ByteTest, typename WordTest>
constexpr bool same_as_each_byte(ByteTest byte_test, WordTest word_test) {
    constexpr std::uint32_t VALUES = 1U << BYTE_BITS;
    constexpr std::uint32_t NEIGHBOUR_STEP = 37;  // odd: the neighbours run through all values
    for (std::uint32_t value = 0; value < VALUES; ++value) {
        for (std::uint32_t place = 0; place < WORD; ++place) {
            std::uint64_t w = 0;
            std::uint32_t expected = 0;
            for (std::uint32_t i = 0; i < WORD; ++i) {
                const std::uint32_t b =
                    i == place ? value : (value + NEIGHBOUR_STEP * (i + 1)) % VALUES;
                w |= std::uint64_t{b} << (BYTE_BITS * i);
                expected |= (byte_test(static_cast<unsigned char>(b)) ? 1U : 0U) << i;
            }
            if (byte_mask(word_test(w)) != expected) return false;
        }
    }
    return true;
}
static_assert(same_as_each_byte(is_digit, digit_bytes), "digit_bytes disagrees with is_digit");
static_assert(same_as_each_byte([](unsigned char c) { return c == SEPARATOR; },
                                [](std::uint64_t w) { return bytes_equal(w, SEPARATOR); }),
              "bytes_equal disagrees with a comparison of each byte");

// sizeof(Word) bytes of the text from p, byte i in bits 8i to 8i + 7,
// whatever the machine's byte order: one read on a little-endian machine.
template <typename Word>
Word load(const char *p) {
    Word w = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&w, p, sizeof w);
    } else {
        for (std::size_t i = 0; i < sizeof(Word); ++i) {
            w |= Word{static_cast<unsigned char>(p[i])} << (BYTE_BITS * i);
        }
    }
    return w;
}

// A text of up to 16 bytes, held in two words (zero past the text), by
// class: bit i for byte i that is '-', and for byte i that is '-' or a digit;
// and the number of each field, read where the field ends.
//
// With SSE2 (every x86-64 processor) the 16 bytes are judged at once, and the
// number of the run of up to 4 digits that ends at each byte is taken for all
// 16 bytes together while the separators are still being found: a byte's
// run is its digit, plus 10 times the digit before it if that is a digit
// (pairs), plus 100 times the pair two bytes before if the two bytes before
// are digits. Elsewhere each word is judged byte-wise, as above, and each
// field read from the text once its end is known.
struct TextBytes {
    std::uint32_t dashes;
    std::uint32_t plain;
#if defined(__SSE2__)
    alignas(__m128i) std::uint16_t runs[2 * WORD];  // the run of digits that ends at each byte
#endif
};
TextBytes classify(std::uint64_t low, std::uint64_t high) {
    TextBytes t{};
#if defined(__SSE2__)
    const __m128i bytes =
        _mm_or_si128(_mm_cvtsi64_si128(static_cast<long long>(low)),
                     _mm_slli_si128(_mm_cvtsi64_si128(static_cast<long long>(high)), WORD));
    const __m128i dash = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(SEPARATOR));
    // A digit's distance from '0', as an unsigned byte, is at most 9.
    const __m128i from_0 = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
    const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(from_0, _mm_set1_epi8(9)), from_0);
    t.dashes = static_cast<std::uint32_t>(_mm_movemask_epi8(dash));
    t.plain = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(dash, digit)));

    // Each byte's digit (0 for any other byte), and ten times the one before
    // it: 2 + 8 times, in bytes (at most 90).
    const __m128i value = _mm_and_si128(from_0, digit);
    const __m128i digit_before = _mm_slli_si128(digit, 1);
    const __m128i twice = _mm_slli_si128(_mm_add_epi8(value, value), 1);
    const __m128i eight = _mm_add_epi8(_mm_add_epi8(twice, twice), _mm_add_epi8(twice, twice));
    const __m128i pairs =
        _mm_add_epi8(value, _mm_and_si128(_mm_add_epi8(eight, twice), digit_before));  // <= 99
    // The pair two bytes before, where both bytes between are digits, in 16 bits.
    const __m128i pair_before = _mm_and_si128(
        _mm_slli_si128(pairs, 2), _mm_and_si128(digit_before, _mm_slli_si128(digit, 2)));
    const __m128i zero = _mm_setzero_si128();
    const __m128i hundred = _mm_set1_epi16(100);
    const __m128i runs_low =
        _mm_add_epi16(_mm_unpacklo_epi8(pairs, zero),
                      _mm_mullo_epi16(_mm_unpacklo_epi8(pair_before, zero), hundred));
    const __m128i runs_high =
        _mm_add_epi16(_mm_unpackhi_epi8(pairs, zero),
                      _mm_mullo_epi16(_mm_unpackhi_epi8(pair_before, zero), hundred));
    _mm_store_si128(reinterpret_cast<__m128i *>(t.runs), runs_low);
    _mm_store_si128(reinterpret_cast<__m128i *>(t.runs + WORD), runs_high);
#else
    const std::uint64_t dash_low = bytes_equal(low, SEPARATOR);
    const std::uint64_t dash_high = bytes_equal(high, SEPARATOR);
    t.dashes = byte_mask(dash_low) | byte_mask(dash_high) << WORD;
    t.plain = byte_mask(dash_low | digit_bytes(low)) | byte_mask(dash_high | digit_bytes(high))
                                                           << WORD;
#endif
    return t;
}

#if !defined(__SSE2__)
// The value of the field of `digits` (1 to 4) digits that ends before byte
// `end` of a text of at least 4 bytes. One read of 4 bytes inside the text
// puts the field's last digit in the highest byte; the bytes before the
// field are cleared, then the low four bits of each digit are taken by
// pairs: tens and units, then hundreds.
constexpr std::uint32_t DIGIT_VALUE = 0x0F0F0F0F;
constexpr std::uint32_t PAIRS = 0x00FF00FF;
constexpr std::uint32_t PAIR_SHIFT = 16;
constexpr std::uint32_t FOUR_DIGITS = 0xFFFF;
std::uint32_t field_value(const char *text, std::uint32_t end, std::uint32_t digits) {
    const std::uint32_t from = end < FIELD_DIGITS ? 0 : end - FIELD_DIGITS;
    std::uint32_t v = load<std::uint32_t>(text + from) << (BYTE_BITS * (FIELD_DIGITS - end + from));
    v &= DIGIT_VALUE & ~0U << (BYTE_BITS * (FIELD_DIGITS - digits));
    v = (v * 10 + (v >> BYTE_BITS)) & PAIRS;
    return (v * 100 + (v >> PAIR_SHIFT)) & FOUR_DIGITS;  // [0, 9999]
}
#endif

// The number of the field of `digits` (1 to 4) digits that ends before byte
// `end` (at least 1) of the text.
std::int32_t field_number([[maybe_unused]] const TextBytes &t, [[maybe_unused]] const char *text,
                          std::uint32_t end, [[maybe_unused]] std::uint32_t digits) {
#if defined(__SSE2__)
    return t.runs[end - 1];  // [0, 9999]
#else
    return static_cast<std::int32_t>(field_value(text, end, digits));
#endif
}

// Reads a plain text of `length` bytes into f; false for any other text,
// which f then does not hold.
bool read_plain_text(const char *text, std::size_t length, Fields &f) {
    if (length < SHORTEST_PLAIN || length > SHORT_TEXT) return false;
    // The text as two words, zero past its end, from reads of fixed size
    // inside it: its first bytes and its last.
    std::uint64_t low = 0;   // bytes 0 to 7
    std::uint64_t high = 0;  // bytes 8 to 15
    if (length < WORD) {
        constexpr std::size_t HALF = WORD / 2;
        low = load<std::uint32_t>(text) | std::uint64_t{load<std::uint32_t>(text + length - HALF)}
                                              << (BYTE_BITS * (length - HALF));
    } else {
        // The last 8 bytes moved down past the first 8, or none of them for a
        // text of 8 bytes (masked, as a shift by 64 is undefined).
        low = load<std::uint64_t>(text);
        const std::uint64_t keep = length > WORD ? ~std::uint64_t{0} : 0;
        high = load<std::uint64_t>(text + length - WORD) >>
                   (BYTE_BITS * (2 * WORD - length) % (BYTE_BITS * WORD)) &
               keep;
    }

    // One bit per byte: the '-', and the bytes that are '-' or a digit.
    const TextBytes t = classify(low, high);
    const std::uint32_t dashes = t.dashes;
    if (t.plain != (1U << length) - 1) return false;

    // A '-' first is the sign of a cycle; the others separate the fields: the
    // first three, of which the third ends the month when a cycle is given.
    const std::uint32_t sign = dashes & 1U;
    const std::uint32_t after_first = dashes & ~1U;
    const std::uint32_t after_second = after_first & (after_first - 1);
    const std::uint32_t after_third = after_second & (after_second - 1);
    if (after_first == 0 || after_second == 0 || (after_third & (after_third - 1)) != 0) {
        return false;  // not two or three separators
    }
    const bool cycle_given = after_third != 0;
    if (sign != 0 && !cycle_given) return false;
    const auto first = static_cast<std::uint32_t>(std::countr_zero(after_first));
    const auto second = static_cast<std::uint32_t>(std::countr_zero(after_second));
    const auto third = static_cast<std::uint32_t>(std::countr_zero(after_third));  // 32: none

    // Where each field ends and how many digits it has (1 to 4).
    const std::uint32_t year_end = cycle_given ? second : first;
    const std::uint32_t month_end = cycle_given ? third : second;
    const auto day_end = static_cast<std::uint32_t>(length);
    const std::uint32_t cycle_digits = cycle_given ? first - sign : 1;
    const std::uint32_t year_digits = cycle_given ? second - first - 1 : first;
    const std::uint32_t month_digits = month_end - year_end - 1;
    const std::uint32_t day_digits = day_end - month_end - 1;
    if (((cycle_digits - 1) | (year_digits - 1) | (month_digits - 1) | (day_digits - 1)) >=
        FIELD_DIGITS) {
        return false;
    }

    const std::int32_t cycle = field_number(t, text, first, cycle_digits);
    f.cycle = cycle_given ? (sign != 0 ? -cycle : cycle) : DEFAULT_CYCLE;
    f.year = field_number(t, text, year_end, year_digits);
    f.month = field_number(t, text, month_end, month_digits);
    f.day = field_number(t, text, day_end, day_digits);
    return true;
}

}  // namespace

std::int32_t read_date_text(const char *text, zdate *rec) {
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
    Fields f{DEFAULT_CYCLE, 0, 0, 0};
    if (separators == CYCLE_SEPARATORS) {
        f.cycle = read_number(p);
        p = after_separator(p);
    } else if (separators == MAX_SEPARATORS) {
        // A '-' in first position is only the sign of the cycle: the search
        // that ends the cycle starts at the second character.
        f.cycle = read_number(p);
        p = after_separator(p + 1);
    }
    f.year = read_number(p);
    p = after_separator(p);
    f.month = read_number(p);
    p = after_separator(p);
    f.day = read_number(p);
    return store_and_validate(f, rec);
}

std::int32_t zdate_str_to_zdate(const char *text, zdate *rec) {
    if (rec == nullptr || text == nullptr) return read_date_text(text, rec);
    Fields f{};
    // The empty text too goes to read_date_text, as too short to be plain.
    if (!read_plain_text(text, std::strlen(text), f)) return read_date_text(text, rec);
    return store_and_validate(f, rec);
}

}  // namespace zun::engine
