// Reading the duration of --add; see duration.hpp.
#include "duration.hpp"

#include <charconv>
#include <cstddef>
#include <limits>
#include <system_error>

#include "describe.hpp"

namespace zun_convert {
namespace {

// The units in the order they come, and what each counts.
constexpr std::string_view UNITS = "ymd";
constexpr std::string_view UNIT_NAMES[] = {"years", "months", "days"};
constexpr std::string_view UNITS_NAMED = "y (years), m (months) or d (days)";

// The most of a bad duration that its message quotes.
constexpr std::size_t QUOTED_DURATION_BYTES = 64;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A byte of the text in quotes, shown as the tool shows input bytes.
std::string quoted_byte(char c) {
    return words<visible_text_room(1) + 2>([&](Cursor &out) {
        out << '\'';
        put_visible_text(out, std::string_view(&c, 1));
        out << '\'';
    });
}

}  // namespace

bool read_duration(std::string_view text, Duration &duration, std::string &fault) {
    const auto refuse = [&](std::string_view why) {
        const std::string_view quoted = text.substr(0, QUOTED_DURATION_BYTES);
        fault = "invalid duration \"" +
                words<visible_text_room(QUOTED_DURATION_BYTES)>(
                    [&](Cursor &c) { put_visible_text(c, quoted); }) +
                "\": " + std::string(why);
        return false;
    };
    if (text.empty()) return refuse("it is empty; a duration is such as 1y, -2m or 1y2m-3d");
    Duration read;
    std::int32_t *const counts[] = {&read.years, &read.months, &read.days};
    std::size_t next_unit = 0;  // the units before it are read or passed
    std::size_t i = 0;
    while (i < text.size()) {
        // A count: an optional sign, then decimal digits.
        const std::size_t start = i;
        if (text[i] == '+' || text[i] == '-') ++i;
        const std::size_t digits = i;
        while (i < text.size() && is_digit(text[i])) ++i;
        if (i == digits) {
            if (i == text.size()) return refuse("it ends with a sign and no count");
            return refuse(quoted_byte(text[i]) + " where a count was expected (decimal digits, " +
                          "after an optional sign)");
        }
        if (i == text.size()) {
            return refuse("its last count has no unit: " + std::string(UNITS_NAMED));
        }
        // Its unit.
        const std::size_t unit = UNITS.find(text[i]);
        if (unit == std::string_view::npos) {
            return refuse(quoted_byte(text[i]) + " is not a unit: " + std::string(UNITS_NAMED));
        }
        if (unit < next_unit) {
            return refuse(quoted_byte(text[i]) + " after " + quoted_byte(text[start - 1]) +
                          ": years, months and days come in that order, each at most once");
        }
        // from_chars reads a '-' but no '+'; a count beyond 32 bits is refused,
        // never wrapped.
        const char *const first = text.data() + (text[start] == '+' ? digits : start);
        const auto [end, error] = std::from_chars(first, text.data() + i, *counts[unit]);
        if (error != std::errc{} || end != text.data() + i) {
            return refuse("the count of " + std::string(UNIT_NAMES[unit]) +
                          " does not fit in 32 bits: " +
                          std::to_string(std::numeric_limits<std::int32_t>::min()) + " to " +
                          std::to_string(std::numeric_limits<std::int32_t>::max()));
        }
        next_unit = unit + 1;
        ++i;
    }
    duration = read;
    return true;
}

}  // namespace zun_convert
