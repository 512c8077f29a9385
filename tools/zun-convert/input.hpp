// Standard input in blocks of whole lines, and the lines of a block in place:
// no copy and no allocation for a line, only a line longer than a block
// makes a block longer.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace zun_convert {

class BlockReader {
   public:
    explicit BlockReader(int fd) : fd_(fd) {}

    // The next block: the lines that the next reads bring in, each with its
    // line feed (a last line of the input without one gets one), as soon as
    // at least one line is whole; a line that goes on waits for the next
    // block. block's memory is used again. False at the end of the input, or
    // when it could not be read (then failed() tells).
    bool next(std::vector<char> &block);
    bool failed() const { return failed_; }

   private:
    int fd_;
    std::vector<char> rest_;  // the start of a line that the next block ends
    bool at_end_ = false;
    bool failed_ = false;
};

// The lines of a block that BlockReader made, one after another.
class BlockLines {
   public:
    explicit BlockLines(std::vector<char> &block) : p_(block.data()), end_(p_ + block.size()) {}

    // The next line without its line feed, and without a carriage return
    // before it. A NUL byte follows it in memory (in place of the line feed),
    // so that line.data() is also a C text for the library, which stops at a
    // NUL inside the line too.
    bool next(std::string_view &line);

   private:
    char *p_;
    char *end_;
};

}  // namespace zun_convert
