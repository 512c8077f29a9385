// Buffered standard output for zun-convert: lines are composed in place in a
// large buffer and written out with one write() for many lines, or one for
// each line when the reader waits for it (a terminal, or --line-buffered).
#pragma once

#include <cassert>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace zun_convert {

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
        p_ = std::to_chars(p_, end_, value).ptr;
        return *this;
    }
    // Decimal: at most 20 characters.
    Cursor &operator<<(std::uint64_t value) {
        assert(end_ - p_ >= 20);
        p_ = std::to_chars(p_, end_, value).ptr;
        return *this;
    }

    char *position() const { return p_; }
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
    Cursor room(std::size_t bytes);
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
    void write_all(const char *p, std::size_t bytes);

    int fd_;
    bool line_buffered_;
    bool failed_ = false;
    int error_ = 0;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
};

}  // namespace zun_convert
