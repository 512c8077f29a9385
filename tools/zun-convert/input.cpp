// Blocks and lines of the input; see input.hpp.
#include "input.hpp"

#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstring>

namespace zun_convert {
namespace {

bool is_line_end(char c) { return zun_is_line_end(c) != 0; }

// The first byte c from p to end, or end.
char *find_byte(char *p, char *end, char c) {
    void *const found = std::memchr(p, c, static_cast<std::size_t>(end - p));
    return found != nullptr ? static_cast<char *>(found) : end;
}

// The first line end from p to end, or null: a line feed, unless a carriage
// return comes before it.
char *find_line_end(char *p, char *end) {
    char *const line_feed = find_byte(p, end, '\n');
    char *const line_end = find_byte(p, line_feed, '\r');
    return line_end != end ? line_end : nullptr;
}

std::ptrdiff_t read_descriptor(void *context, char *into, std::size_t room) {
    return ::read(*static_cast<int *>(context), into, room);
}

constexpr char BYTE_ORDER_MARK[] = ZUN_BYTE_ORDER_MARK;
constexpr std::size_t MARK_BYTES = sizeof BYTE_ORDER_MARK - 1;

}  // namespace

BlockReader::BlockReader(int fd) : read_(read_descriptor), context_(&fd_), fd_(fd) {}

std::ptrdiff_t BlockReader::read_some(char *into) {
    std::ptrdiff_t n = 0;
    do {
        errno = 0;
        n = read_(context_, into, read_bytes_);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
        at_end_ = true;
        if (n < 0) error_ = errno != 0 ? errno : EIO;
    }
    return n;
}

bool BlockReader::next(Block &block) {
    auto &b = block.bytes;
    b.assign(rest_.begin(), rest_.end());
    rest_.clear();
    block.first_line_bytes = 0;
    while (!at_end_) {
        const std::size_t had = b.size();
        b.resize(had + read_bytes_);
        const std::ptrdiff_t n = read_some(b.data() + had);
        b.resize(had + static_cast<std::size_t>(n > 0 ? n : 0));
        if (n <= 0) break;
        // The bytes before `from` hold no line end.
        std::size_t from = had;
        if (drop_line_feed_) {
            drop_line_feed_ = false;
            if (b[from] == '\n') b.erase(b.begin() + static_cast<std::ptrdiff_t>(from));
        }
        if (!mark_checked_) {
            const std::size_t k = b.size() < MARK_BYTES ? b.size() : MARK_BYTES;
            if (std::memcmp(b.data(), BYTE_ORDER_MARK, k) != 0) {
                mark_checked_ = true;
            } else if (k == MARK_BYTES) {
                b.erase(b.begin(), b.begin() + MARK_BYTES);
                mark_checked_ = true;
                from = 0;
            }
        }
        if (skipping_ > 0) {
            // Only the start of this line is kept: the bytes up to its end go.
            char *const first = b.data() + from;
            char *const end = find_line_end(first, b.data() + b.size());
            const std::size_t skipped =
                static_cast<std::size_t>((end ? end : b.data() + b.size()) - first);
            skipping_ += skipped;
            b.erase(b.begin() + static_cast<std::ptrdiff_t>(from),
                    b.begin() + static_cast<std::ptrdiff_t>(from + skipped));
            if (!end) continue;
            block.first_line_bytes = skipping_;
            skipping_ = 0;
        }
        // The last line end, if any, is among the new bytes.
        const char *const first = b.data() + from;
        for (const char *p = b.data() + b.size(); p > first;) {
            if (is_line_end(*--p)) {
                const auto whole = static_cast<std::size_t>(p - b.data()) + 1;
                rest_.assign(b.begin() + static_cast<std::ptrdiff_t>(whole), b.end());
                b.resize(whole);
                // A CR that ends the bytes read: a LF that comes next belongs to it.
                drop_line_feed_ = *p == '\r' && rest_.empty();
                if (rest_.size() > MAX_LINE_BYTES) {
                    skipping_ = rest_.size();
                    rest_.resize(KEPT_LINE_BYTES);
                }
                return true;
            }
        }
        // All of b is the start of one line.
        if (b.size() > MAX_LINE_BYTES) {
            skipping_ = b.size();
            b.resize(KEPT_LINE_BYTES);
        }
    }
    // The end: a last line without a line end, unless the input failed.
    if (failed()) {
        b.clear();
        return false;
    }
    if (skipping_ > 0) {
        block.first_line_bytes = skipping_;
        skipping_ = 0;
    }
    if (b.empty()) return false;
    b.push_back('\n');
    return true;
}

BlockLines::BlockLines(Block &block)
    : p_(block.bytes.data()),
      end_(p_ + block.bytes.size()),
      next_cr_(find_byte(p_, end_, '\r')),
      first_line_bytes_(block.first_line_bytes) {}

bool BlockLines::next(Line &line) {
    if (p_ == end_) return false;
    // Every line of a block has its end: a line feed before the next carriage
    // return, or that carriage return.
    char *line_end = find_byte(p_, next_cr_, '\n');
    assert(line_end != end_);
    std::size_t end_bytes = 1;
    if (line_end == next_cr_) {
        if (line_end + 1 < end_ && line_end[1] == '\n') end_bytes = 2;  // CR LF
        next_cr_ = find_byte(line_end + 1, end_, '\r');
    }
    const auto length = static_cast<std::size_t>(line_end - p_);
    *line_end = '\0';
    line.text = std::string_view(p_, length);
    line.bytes = first_line_bytes_ != 0 ? first_line_bytes_ : length;
    first_line_bytes_ = 0;
    p_ = line_end + end_bytes;
    return true;
}

}  // namespace zun_convert
