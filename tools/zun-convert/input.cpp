// Blocks and lines of standard input; see input.hpp.
#include "input.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zun_convert {
namespace {

// What one read() asks for: some ten thousand lines of dates.
constexpr std::size_t READ_BYTES = std::size_t{1} << 18;

// The first line feed from p to end, or null. Most lines are a date of some
// twenty bytes, shorter than a call of memchr costs: they are looked through
// byte by byte, and only longer lines by memchr.
char *find_line_feed(char *p, char *end) {
    constexpr std::ptrdiff_t SHORT_LINE = 64;
    char *const short_end = end - p > SHORT_LINE ? p + SHORT_LINE : end;
    for (; p < short_end; ++p) {
        if (*p == '\n') return p;
    }
    return static_cast<char *>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
}

}  // namespace

bool BlockReader::next(std::vector<char> &block) {
    block.assign(rest_.begin(), rest_.end());
    rest_.clear();
    while (!at_end_) {
        const std::size_t had = block.size();
        block.resize(had + READ_BYTES);
        ssize_t n = 0;
        do {
            n = ::read(fd_, block.data() + had, READ_BYTES);
        } while (n < 0 && errno == EINTR);
        if (n <= 0) {
            block.resize(had);
            at_end_ = true;
            failed_ = n < 0;
            break;
        }
        block.resize(had + static_cast<std::size_t>(n));
        // The bytes before `had` hold no line feed: the last one, if any, is new.
        const char *const first = block.data() + had;
        for (const char *p = block.data() + block.size(); p > first;) {
            if (*--p == '\n') {
                const auto whole = static_cast<std::size_t>(p - block.data()) + 1;
                rest_.assign(block.begin() + static_cast<std::ptrdiff_t>(whole), block.end());
                block.resize(whole);
                return true;
            }
        }
    }
    // The end: a last line without a line feed, unless the input failed.
    if (failed_) block.clear();
    if (block.empty()) return false;
    block.push_back('\n');
    return true;
}

bool BlockLines::next(std::string_view &line) {
    if (p_ == end_) return false;
    char *const feed = find_line_feed(p_, end_);  // every line of a block has one
    std::size_t length = static_cast<std::size_t>(feed - p_);
    if (length > 0 && p_[length - 1] == '\r') --length;
    p_[length] = '\0';
    line = std::string_view(p_, length);
    p_ = feed + 1;
    return true;
}

}  // namespace zun_convert
