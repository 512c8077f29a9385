// Buffered output; see output.hpp.
#include "output.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace zun_convert {
namespace {

// Enough for some thousands of lines a write(); a longer line grows it.
constexpr std::size_t BUFFER_BYTES = std::size_t{1} << 18;

}  // namespace

Output::Output(int fd, bool line_buffered)
    : fd_(fd), line_buffered_(line_buffered), buffer_(BUFFER_BYTES) {}

void Output::make_room(std::size_t bytes) {
    // With a descriptor, emptying the buffer usually makes the room, so it grows only for a
    // request larger than all of it. In memory it at least doubles, which keeps repeated appends
    // cheap. Either way an earlier, uncommitted Cursor is void.
    if (fd_ >= 0) flush();
    if (buffer_.size() - used_ < bytes) {
        buffer_.resize(std::max(2 * buffer_.size(), used_ + bytes));
    }
}

void Output::put(std::string_view text) {
    Cursor cursor = room(text.size());
    cursor << text;
    commit(cursor);
}

bool Output::flush() {
    if (fd_ < 0) return true;
    write_all(buffer_.data(), used_);
    // Dropped even after a failure, so a failed output does not pile up bytes.
    used_ = 0;
    return !failed_;
}

void Output::write_out(std::string_view bytes) {
    // Earlier lines must go first to keep the order; in memory this does nothing and the bytes are
    // appended.
    flush();
    if (fd_ < 0) {
        put(bytes);
    } else {
        write_all(bytes.data(), bytes.size());
    }
}

void Output::write_all(const char *p, std::size_t left) {
    while (left > 0 && !failed_) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR) continue;
        // A short write just loops for the rest; 0 sets no errno, so it counts as EIO instead of
        // looping forever.
        if (n <= 0) {
            failed_ = true;
            error_ = n < 0 ? errno : EIO;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

}  // namespace zun_convert
