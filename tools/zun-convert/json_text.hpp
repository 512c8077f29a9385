// JSON strings of untrusted bytes, written as nlohmann-json writes them with
// dump(-1, ' ', true, error_handler_t::replace): ASCII only, and each byte
// sequence that is not UTF-8 replaced by U+FFFD. The test json_text_test
// compares the two on hostile byte strings.
#pragma once

#include <cstddef>
#include <string_view>

#include "output.hpp"

namespace zun_convert {

// The most that put_json_string writes for a text of `bytes` bytes: the
// quotes, and six characters for each byte (a control byte as \u00NN, a byte
// that is not UTF-8 as \ufffd; UTF-8 sequences take less).
constexpr std::size_t json_string_room(std::size_t bytes) { return 6 * bytes + 2; }

// text as a JSON string, quotes included: '"', '\\' and the control bytes
// with a backslash (\b, \t, \n, \f, \r, else \u00NN), bytes 32 to 126 as
// they are, every other code point as \uNNNN (a pair of surrogates above
// U+FFFF), in lower-case hexadecimal. A byte that cannot begin a UTF-8
// sequence is replaced alone; a sequence broken off by a byte that cannot
// continue it is replaced as a whole and that byte read again; a sequence
// cut off by the end of the text is replaced as a whole.
void put_json_string(Cursor &out, std::string_view text);

}  // namespace zun_convert
