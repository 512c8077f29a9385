// The input in blocks of whole lines, and the lines of a block in place: no
// copy and no allocation for a line. The lines are cut by the rule of
// zun_lines.h: they end with a line feed, a carriage return or both (CR LF),
// and a UTF-8 byte-order mark at the start of the input is skipped. Memory is
// bounded whatever the input: a line longer than MAX_LINE_BYTES that runs
// past what one read brings in is not held, only its start and its length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "zun_lines.h"

namespace zun_convert {

// The longest input that is read and converted; a longer one is refused.
constexpr std::size_t MAX_LINE_BYTES = ZUN_LINE_MAX_BYTES;
// What is shown of a longer input: at most its first bytes.
constexpr std::size_t QUOTED_LINE_BYTES = ZUN_LINE_QUOTED_BYTES;
// What is kept of it: one byte more, which tells whether the last byte shown
// would cut a UTF-8 sequence in two.
constexpr std::size_t KEPT_LINE_BYTES = QUOTED_LINE_BYTES + 1;

// Where the bytes of the input come from: at most `room` bytes into `into`;
// their count, 0 at the end of the input, or -1 with errno set when it cannot
// be read.
using ReadBytes = std::ptrdiff_t (*)(void *context, char *into, std::size_t room);

// An allocator whose vectors grow without clearing the bytes they grow by: a
// block grows by a whole read's room before the read fills it.
template <typename T>
struct UnsetAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UnsetAllocator<U>;
    };
    UnsetAllocator() = default;
    template <typename U>
    UnsetAllocator(const UnsetAllocator<U> &) {}
    template <typename U>
    void construct(U *p) {
        ::new (static_cast<void *>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U *p, Args &&...args) {
        ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
    }
};

// Lines of the input, each followed by its line end.
struct Block {
    std::vector<char, UnsetAllocator<char>> bytes;
    // Not 0: the first line was longer than MAX_LINE_BYTES and held this many
    // bytes, of which only the first KEPT_LINE_BYTES are in `bytes`.
    std::uint64_t first_line_bytes = 0;
};

// One line of a block: its bytes (or the start of a line too long), and how
// many bytes the line held in the input.
struct Line {
    std::string_view text;
    std::uint64_t bytes = 0;
};

class BlockReader {
   public:
    // What one read asks for: some five thousand lines of dates, a block that
    // a thread converts in a fraction of a millisecond, so that several
    // threads start soon and end together, and their blocks' memory stays small.
    static constexpr std::size_t READ_BYTES = std::size_t{1} << 16;

    explicit BlockReader(int fd);  // reads the descriptor
    // Reads by `read`, asking for read_bytes at a time (fewer: smaller blocks).
    BlockReader(ReadBytes read, void *context, std::size_t read_bytes = READ_BYTES)
        : read_(read), context_(context), read_bytes_(read_bytes) {}
    BlockReader(const BlockReader &) = delete;
    BlockReader &operator=(const BlockReader &) = delete;

    // The next block: the lines that the next reads bring in (a last line of
    // the input without a line end gets one), as soon as at least one line is
    // whole; a line that goes on waits for the next block. block's memory is
    // used again. False at the end of the input, or when it could not be read
    // (then failed() tells, and error() gives errno).
    bool next(Block &block);
    bool failed() const { return error_ != 0; }
    int error() const { return error_; }

   private:
    std::ptrdiff_t read_some(char *into);

    ReadBytes read_;
    void *context_;
    std::size_t read_bytes_ = READ_BYTES;
    int fd_ = -1;
    std::vector<char> rest_;      // the start of a line that the next block ends
    std::uint64_t skipping_ = 0;  // bytes so far of a line too long, its end not yet read
    bool at_end_ = false;
    bool drop_line_feed_ = false;  // the last block ended with a CR: a LF first ends no line
    bool mark_checked_ = false;    // the byte-order mark at the start is dealt with
    int error_ = 0;
};

// The lines of a block that BlockReader made, one after another.
class BlockLines {
   public:
    explicit BlockLines(Block &block);

    // The next line without its line end. A NUL byte follows it in memory (in
    // place of the line end), so that line.text.data() is also a C text for
    // the library, which stops at a NUL inside the line too.
    bool next(Line &line);

   private:
    char *p_;
    char *end_;
    // The first carriage return from p_ on, or end_: before it, only a line
    // feed ends a line, which one memchr finds.
    char *next_cr_;
    std::uint64_t first_line_bytes_;
};

}  // namespace zun_convert
