// How zun-convert describes dates and refusals in words and text: status code
// names, short human messages, date texts and ISO dates. Uses only the public
// interface of the library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "zun.h"

namespace zun_convert {

// The name of a status code as zun.h lists it (ERR_DAY_RANGE for 4), or
// "status N" for a value that names no code.
std::string status_name(std::int32_t code);

// A short message that says why the library refused rec, in terms of the
// fields that it read. text is the date text that was read, if any (for the
// count of '-'), empty otherwise.
std::string refusal_message(const zdate &rec, std::string_view text);

// The date of rec as a date text that the library reads back: "5-540-1-1",
// or "-5-540-1-1" for a negative cycle.
std::string date_text(const zdate &rec);

// An ISO 8601 calendar date with astronomical years: "2001-01-24",
// "0000-01-01", "-0226-02-01", and a sign for years beyond four digits
// ("+1465002-10-17").
std::string iso_date(std::int32_t year, std::int32_t month, std::int32_t day);

// The bytes of text shown on one line of plain text: printable ASCII as it is,
// backslash, tab, line feed and carriage return as \\, \t, \n and \r, and every
// other byte (control bytes, bytes 127 to 255) as \xNN. The library reads
// bytes, not characters, so the exact bytes are what a reader needs to see.
std::string visible_text(std::string_view text);

}  // namespace zun_convert
