// Buffered standard output for zun-convert: lines are composed in place in a
// large buffer and written out with one write() for many lines, or one for
// each line when the reader waits for it (a terminal, or --line-buffered).
#pragma once

#include <bit>
#include <cassert>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace zun_convert {

// "00" to "99": decimal numbers are written two digits at a time.
inline constexpr char DIGIT_PAIRS[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// n (below 10000) as exactly four digits at p, zeros in front.
inline void put_four_digits(char *p, std::uint32_t n) {
    std::memcpy(p, DIGIT_PAIRS + 2 * (n / 100), 2);
    std::memcpy(p + 2, DIGIT_PAIRS + 2 * (n % 100), 2);
}

// n (below 10000) in decimal at p, without zeros in front; the end. Four
// bytes are written whatever the count of digits, which takes no branch on
// it: the four digits with their zeros in front, as one word in a register,
// moved back over those zeros.
inline char *put_up_to_four_digits(char *p, std::uint32_t n) {
    const auto digits = static_cast<unsigned>(1 + (n >= 10) + (n >= 100) + (n >= 1000));
    std::uint16_t high = 0, low = 0;
    std::memcpy(&high, DIGIT_PAIRS + 2 * (n / 100), 2);
    std::memcpy(&low, DIGIT_PAIRS + 2 * (n % 100), 2);
    std::uint32_t word = 0;
    // The zeros in front are the first bytes in memory.
    if constexpr (std::endian::native == std::endian::little) {
        word = (std::uint32_t{low} << 16 | high) >> (8 * (4 - digits));
    } else {
        word = (std::uint32_t{high} << 16 | low) << (8 * (4 - digits));
    }
    std::memcpy(p, &word, sizeof word);
    return p + digits;
}

// n in decimal at p, without zeros in front; the end. At most 10
// characters. A long number is cut into groups of four digits that are
// written apart, so that its divisions do not wait on each other.
inline char *put_decimal(char *p, std::uint32_t n) {
    constexpr std::uint32_t TEN_THOUSAND = 10000;
    constexpr std::uint32_t HUNDRED_MILLION = TEN_THOUSAND * TEN_THOUSAND;
    if (n < TEN_THOUSAND) return put_up_to_four_digits(p, n);
    if (n < HUNDRED_MILLION) {
        p = put_up_to_four_digits(p, n / TEN_THOUSAND);
        put_four_digits(p, n % TEN_THOUSAND);
        return p + 4;
    }
    p = put_up_to_four_digits(p, n / HUNDRED_MILLION);  // [1, 42]
    const std::uint32_t low = n % HUNDRED_MILLION;
    put_four_digits(p, low / TEN_THOUSAND);
    put_four_digits(p + 4, low % TEN_THOUSAND);
    return p + 8;
}

// value in decimal at p, a '-' before a negative one; the end. At most 11
// characters.
inline char *put_int(char *p, std::int32_t value) {
    // The magnitude in unsigned arithmetic, where -INT32_MIN fits.
    const std::uint32_t magnitude =
        value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    *p = '-';
    return put_decimal(p + (value < 0 ? 1 : 0), magnitude);
}

// The bytes of text at p; the end.
inline char *put_text(char *p, std::string_view text) {
    std::memcpy(p, text.data(), text.size());
    return p + text.size();
}

// Whether every byte of text is printable ASCII (0x20 to 0x7e) but `a` and
// `b`: a text that is shown as it is. Eight bytes at a time, as one word.
inline bool is_plain_ascii(std::string_view text, char a, char b) {
    constexpr std::uint64_t ONES = 0x0101010101010101;  // 1 in each byte
    constexpr std::uint64_t HIGHS = ONES << 7;          // the high bit of each byte
    // The high bit is set in some byte of the result exactly when some byte
    // of w is below `below` (at most 0x80) and has no high bit itself.
    const auto some_below = [](std::uint64_t w, std::uint64_t below) {
        return (w - ONES * below) & ~w;
    };
    const std::uint64_t all_a = ONES * static_cast<unsigned char>(a);
    const std::uint64_t all_b = ONES * static_cast<unsigned char>(b);
    const auto plain = [&](std::uint64_t w) {
        // A byte of 0x80 or more, below 0x20, or 0x7f, a or b (a byte that is 0 after ^).
        return ((w | some_below(w, 0x20) | some_below(w ^ (ONES * 0x7f), 1) |
                 some_below(w ^ all_a, 1) | some_below(w ^ all_b, 1)) &
                HIGHS) == 0;
    };
    const char *p = text.data();
    const std::size_t n = text.size();
    std::uint64_t w = 0;
    if (n >= 8) {
        // The words that cover the text, the last one read from its end.
        for (std::size_t i = 0; i + 8 < n; i += 8) {
            std::memcpy(&w, p + i, 8);
            if (!plain(w)) return false;
        }
        std::memcpy(&w, p + n - 8, 8);
        return plain(w);
    }
    if (n >= 4) {
        // Two reads of four bytes that cover the text, as one word.
        std::uint32_t first = 0, last = 0;
        std::memcpy(&first, p, 4);
        std::memcpy(&last, p + n - 4, 4);
        return plain(std::uint64_t{first} << 32 | last);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const char c = p[i];
        if (c < 0x20 || c > 0x7e || c == a || c == b) return false;
    }
    return true;
}

// Writes into room that Output::room has reserved, with no check of its own
// beyond the debug build's assertion: the caller reserves at least what it writes.
class Cursor {
   public:
    Cursor(char *begin, std::size_t room) : p_(begin), end_(begin + room) {}

    Cursor &operator<<(std::string_view text) {
        assert(text.size() <= static_cast<std::size_t>(end_ - p_));
        std::memcpy(p_, text.data(), text.size());
        p_ += text.size();
        return *this;
    }
    Cursor &operator<<(char c) {
        assert(p_ < end_);
        *p_++ = c;
        return *this;
    }
    // Decimal, locale-free: at most 11 characters.
    Cursor &operator<<(std::int32_t value) {
        assert(end_ - p_ >= 11);
        p_ = put_int(p_, value);
        return *this;
    }
    // Decimal: at most 20 characters.
    Cursor &operator<<(std::uint64_t value) {
        assert(end_ - p_ >= 20);
        p_ = std::to_chars(p_, end_, value).ptr;
        return *this;
    }

    char *position() const { return p_; }
    std::size_t left() const { return static_cast<std::size_t>(end_ - p_); }
    void move_to(char *p) {
        assert(p >= p_ && p <= end_);
        p_ = p;
    }

   private:
    char *p_;
    char *end_;
};

// Standard output (or any descriptor) behind a buffer. A failed write is
// remembered with its errno; nothing is written after it, and the run stops. Without a descriptor,
// the output is kept in memory, for a block of lines converted apart from the others.
class Output {
   public:
    Output(int fd, bool line_buffered);
    Output() : Output(-1, false) {}
    Output(Output &&) = default;
    Output &operator=(Output &&) = default;

    // A cursor with room for `bytes` more bytes; commit() takes what was written.
    Cursor room(std::size_t bytes) {
        if (buffer_.size() - used_ < bytes) make_room(bytes);
        return Cursor(buffer_.data() + used_, buffer_.size() - used_);
    }
    void commit(const Cursor &cursor) {
        used_ = static_cast<std::size_t>(cursor.position() - buffer_.data());
    }
    void put(std::string_view text);

    // One input is done: its lines go out now when the reader waits for them.
    void end_of_input() {
        if (line_buffered_) flush();
    }
    // Writes out the buffer; false once any write has failed.
    bool flush();
    bool failed() const { return failed_; }
    // errno of the write that failed.
    int error() const { return error_; }

    // What an output without a descriptor holds, and to let go of it.
    std::string_view held() const { return {buffer_.data(), used_}; }
    void clear() { used_ = 0; }
    // The buffer, then bytes written out at once (a block of lines that was
    // converted apart), without a copy into the buffer.
    void write_out(std::string_view bytes);

   private:
    // Writes out the buffer, or grows it, for room of `bytes` more bytes.
    void make_room(std::size_t bytes);
    void write_all(const char *p, std::size_t bytes);

    int fd_;
    bool line_buffered_;
    bool failed_ = false;
    int error_ = 0;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
};

}  // namespace zun_convert
