// How zun-convert describes dates and refusals in words and text: status code
// names, short human messages, date texts and ISO dates, written in place
// into the output. Uses only the public interface of the library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "output.hpp"
#include "zun.h"
#include "zun_text.h"

namespace zun_convert {

// Room enough for any of the words below but visible_text: a message holds
// at most a date text (47 characters) and five 32-bit numbers besides its words.
constexpr std::size_t WORDS_ROOM = 256;
// Room enough for the message of a refused input: zun_describe's words or
// zun_parse_describe's (each less than ZUN_MESSAGE_SIZE), a date text before
// them, and a Gregorian hint after them.
constexpr std::size_t MESSAGE_ROOM = 2 * ZUN_MESSAGE_SIZE + 64;

// The name of a status code as zun.h lists it (ERR_DAY_RANGE for 4), or an
// empty text for a value that names no code.
std::string_view status_name(std::int32_t code);

// The name of a status code, or "status N" for a value that names no code.
void put_status_name(Cursor &out, std::int32_t code);

// A short message that says why the library refused rec, in terms of the
// fields that it read (zun_describe of zun_text.h).
void put_refusal_message(Cursor &out, const zdate &rec);

// The date of rec as a date text that the library reads back: "5-540-1-1",
// or "-5-540-1-1" for a negative cycle (zun_write_date_text of zun_text.h).
void put_date_text(Cursor &out, const zdate &rec);

// An ISO 8601 calendar date with astronomical years: "2001-01-24",
// "0000-01-01", "-0226-02-01", and a sign for years beyond four digits
// ("+1465002-10-17") (zun_write_iso_date of zun_text.h).
void put_iso_date(Cursor &out, std::int32_t year, std::int32_t month, std::int32_t day);

// The most that put_visible_text writes for a text of `bytes` bytes.
constexpr std::size_t visible_text_room(std::size_t bytes) { return 4 * bytes; }

// The bytes of text shown on one line of plain text: printable ASCII as it is,
// backslash, tab, line feed and carriage return as \\, \t, \n and \r, and every
// other byte (control bytes, bytes 127 to 255) as \xNN. The library reads
// bytes, not characters, so the exact bytes are what a reader needs to see.
void put_visible_text(Cursor &out, std::string_view text);

// The words that put_* write, as a string, in room for at most `room` bytes:
// for the month table, its JSON and the message of a bad pattern.
template <std::size_t room = WORDS_ROOM, typename Put>
std::string words(Put put) {
    char buffer[room];
    Cursor c(buffer, sizeof buffer);
    put(c);
    return std::string(buffer, static_cast<std::size_t>(c.position() - buffer));
}

}  // namespace zun_convert
