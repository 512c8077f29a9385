// zun.hpp: the zun calendar for C++20, header-only over the six functions of zun.h.
//
// A value type for a date, conversions to and from Julian Day Numbers (JDN),
// std::chrono::sys_days and std::chrono::year_month_day, the reading of a date
// text, its writing by a pattern (zun_format.h), and the library's status
// codes as std::error_code. Every conversion that can fail returns a
// zun::result<T>: the value, or the error code the C function stored;
// from_jdn and is_long_year cannot fail and give their value.
//
// Nothing here is exported by the library: the header calls only the six C
// functions, so it works the same against the shared library, the static one
// and the DLL. It compiles with -fno-exceptions and -fno-rtti; no function of
// it throws. Only parse of a text of 128 bytes or more, to_string, format and
// the error messages of the category allocate.
#ifndef ZUN_HPP
#define ZUN_HPP

#include <algorithm>
#include <charconv>
#include <chrono>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "zun.h"
#include "zun_format.h"

namespace zun {

// ---------------------------------------------------------------------------
// Errors

// The status codes of zun.h and the failures of its formatter (zun_format.h),
// named as their ERR_ codes in lower case: each enumerator beside the code it
// names, its value taken from those headers. Success (ERR_NONE) has no
// enumerator: it is the empty std::error_code{}, which tests false, so
// `if (ec)` means "failed" as for every other error code.
#define ZUN_HPP_ERRC_LIST_(X)                         \
    X(year_range, ERR_YEAR_RANGE)                     \
    X(month_range, ERR_MONTH_RANGE)                   \
    X(no_month_13, ERR_NO_MONTH_13)                   \
    X(day_range, ERR_DAY_RANGE)                       \
    X(cycle_range, ERR_CYCLE_RANGE)                   \
    X(day_of_cycle_range, ERR_DAY_OF_CYCLE_RANGE)     \
    X(empty_text, ERR_EMPTY_TEXT)                     \
    X(separator_count, ERR_SEPARATOR_COUNT)           \
    X(ce_range, ERR_CE_RANGE)                         \
    X(pattern_directive, ERR_PATTERN_DIRECTIVE)       \
    X(pattern_lone_percent, ERR_PATTERN_LONE_PERCENT) \
    X(pattern_length, ERR_PATTERN_LENGTH)

#define ZUN_HPP_ENUMERATOR_(enumerator, code) enumerator = (code),
enum class errc : int { ZUN_HPP_ERRC_LIST_(ZUN_HPP_ENUMERATOR_) };
#undef ZUN_HPP_ENUMERATOR_

namespace detail {

#define ZUN_HPP_ENUMERATOR_(enumerator, code) errc::enumerator,
inline constexpr errc enumerators[] = {ZUN_HPP_ERRC_LIST_(ZUN_HPP_ENUMERATOR_)};
#undef ZUN_HPP_ENUMERATOR_
#define ZUN_HPP_STATUS_(value, name, message) (name),
inline constexpr int statuses[] = {ZUN_STATUS_LIST(ZUN_HPP_STATUS_)
                                       ZUN_FORMAT_ERROR_LIST(ZUN_HPP_STATUS_)};
#undef ZUN_HPP_STATUS_

// Every status of zun.h but ERR_NONE, and every failure of the formatter, is
// the value of exactly one enumerator, and every enumerator is one of them.
constexpr bool errc_matches_the_status_list() noexcept {
    std::size_t named = 0;
    for (const int code : statuses) {
        std::size_t count = 0;
        for (const errc e : enumerators) count += static_cast<int>(e) == code ? 1 : 0;
        if (count != (code == ERR_NONE ? 0 : 1)) return false;
        named += count;
    }
    return named == std::size(enumerators);
}
static_assert(errc_matches_the_status_list(),
              "zun::errc names each status code of zun.h but ERR_NONE, and each failure of "
              "zun_format.h, once");

}  // namespace detail

#undef ZUN_HPP_ERRC_LIST_

// The short message of each code, as zun.h and zun_format.h list it ("no
// error" for ERR_NONE), without allocation; "unknown zun error" for a value
// that names no code.
constexpr const char *describe(errc code) noexcept {
    switch (static_cast<int>(code)) {
#define ZUN_HPP_DESCRIBE_(value, name, message) \
    case name:                                  \
        return (message);
        ZUN_STATUS_LIST(ZUN_HPP_DESCRIBE_)
        ZUN_FORMAT_ERROR_LIST(ZUN_HPP_DESCRIBE_)
#undef ZUN_HPP_DESCRIBE_
    }
    return "unknown zun error";
}

namespace detail {

class error_category final : public std::error_category {
   public:
    const char *name() const noexcept override { return "zun"; }
    std::string message(int code) const override { return describe(static_cast<errc>(code)); }
};

}  // namespace detail

// The category of zun's error codes, named "zun". One object per program; on
// Windows, one per module that includes this header (as for any header-only
// category), so compare codes across DLLs by value and name.
inline const std::error_category &category() noexcept {
    static const detail::error_category instance;
    return instance;
}

inline std::error_code make_error_code(errc code) noexcept {
    return {static_cast<int>(code), category()};
}

}  // namespace zun

template <>
struct std::is_error_code_enum<zun::errc> : std::true_type {};

namespace zun {

// ---------------------------------------------------------------------------
// The result of a conversion

// A value of T or a std::error_code, shaped like std::expected<T,
// std::error_code> so that it can become that later. As there, a result made
// with no argument holds a value-initialised T. Accessing the value of an
// error is never undefined: value() calls std::terminate (there is no
// exception to throw under -fno-exceptions), operator* and operator-> give a
// value-initialised T. error() of a value is the empty std::error_code{}.
template <class T>
class result {
    static_assert(!std::is_reference_v<T> && !std::is_same_v<std::remove_cv_t<T>, std::error_code>,
                  "result<T> holds a value that is not itself an error code");
    static_assert(std::is_default_constructible_v<T>, "result<T> needs a default-constructible T");

   public:
    using value_type = T;
    using error_type = std::error_code;

    result() noexcept(std::is_nothrow_default_constructible_v<T>) {}
    result(const T &value) noexcept(std::is_nothrow_copy_constructible_v<T>) : value_(value) {}
    result(std::error_code error) noexcept : code_(error.value()), category_(&error.category()) {}
    result(errc error) noexcept : result(make_error_code(error)) {}

    bool has_value() const noexcept { return category_ == nullptr; }
    explicit operator bool() const noexcept { return has_value(); }

    // The value; std::terminate when this holds an error.
    const T &value() const &noexcept {
        if (!has_value()) std::terminate();
        return value_;
    }
    T &value() &noexcept {
        if (!has_value()) std::terminate();
        return value_;
    }
    // Of a temporary, by value: nothing can be left referring to it.
    T value() &&noexcept {
        if (!has_value()) std::terminate();
        return value_;
    }

    // The value, unchecked: a value-initialised T when this holds an error.
    const T &operator*() const &noexcept { return value_; }
    T &operator*() &noexcept { return value_; }
    T operator*() &&noexcept { return value_; }
    const T *operator->() const noexcept { return &value_; }
    T *operator->() noexcept { return &value_; }

    T value_or(const T &fallback) const { return has_value() ? value_ : fallback; }

    // The error; std::error_code{} when this holds a value.
    std::error_code error() const noexcept {
        return has_value() ? std::error_code() : std::error_code(code_, *category_);
    }

    // f(value) when this holds a value (f returns a result<U>), else the error.
    template <class F>
    auto and_then(F &&f) const {
        using next = std::remove_cvref_t<decltype(f(value_))>;
        return has_value() ? f(value_) : next(error());
    }

    // result<U>(f(value)) when this holds a value, else the error.
    template <class F>
    auto transform(F &&f) const {
        using next = result<std::remove_cvref_t<decltype(f(value_))>>;
        return has_value() ? next(f(value_)) : next(error());
    }

   private:
    // The error as its value and its category; the category is null when
    // this holds a value. A value is made with no call: std::error_code{}
    // calls the library to find the system category, at the cost of a
    // conversion.
    T value_{};
    int code_ = 0;
    const std::error_category *category_ = nullptr;
};

// ---------------------------------------------------------------------------
// The date

// A zun date: a cycle, a year of the cycle (1 to 1689), a month (1 to 13) and
// a day. Any four numbers can be held; the conversions judge them. Ordering
// by cycle, year, month and day is the calendar's order of valid dates.
struct date {
    std::int32_t cycle{};
    std::int32_t year{};
    std::int32_t month{};
    std::int32_t day{};

    friend constexpr bool operator==(const date &, const date &) = default;
    friend constexpr std::strong_ordering operator<=>(const date &, const date &) = default;
};

// The JDN of 1970-01-01, day 0 of std::chrono::sys_days.
inline constexpr std::int32_t unix_epoch_jdn = 2440588;

namespace detail {

inline zdate record(const date &d) noexcept {
    zdate rec{};
    rec.cycle = d.cycle;
    rec.year = d.year;
    rec.month = d.month;
    rec.day = d.day;
    return rec;
}

inline date date_of(const zdate &rec) noexcept { return {rec.cycle, rec.year, rec.month, rec.day}; }

inline std::error_code failure(const zdate &rec) noexcept {
    return make_error_code(static_cast<errc>(rec.error));
}

// Texts shorter than this are copied to the stack to gain their terminating NUL.
inline constexpr std::size_t text_buffer_size = 128;

// The date as "cycle-year-month-day" in decimal, locale-free; yields its length.
// Four 32-bit numbers of at most 11 characters and three '-' fit in 47.
inline constexpr std::size_t text_size = 4 * 11 + 3;
inline std::size_t format(const date &d, char (&text)[text_size]) noexcept {
    char *p = text;
    char *const end = text + text_size;
    const std::int32_t fields[] = {d.cycle, d.year, d.month, d.day};
    for (std::size_t i = 0; i < 4; ++i) {
        if (i != 0) *p++ = '-';
        p = std::to_chars(p, end, fields[i]).ptr;
    }
    return static_cast<std::size_t>(p - text);
}

}  // namespace detail

// ---------------------------------------------------------------------------
// Conversions

// Reads a date text ("5-540-1-1", "540-1-1" in cycle 5, "-5-540-1-1") and
// validates the date; the reading rules are those of zdate_str_to_zdate.
// The text ends at its first NUL byte, as a C text does: parse(s) equals
// zdate_str_to_zdate(std::string(s).c_str()) for every view s, so "\0..."
// is empty_text and whatever follows a NUL is not read. The view need not be
// NUL-terminated; it is never read past its end.
inline result<date> parse(std::string_view text) {
    zdate rec{};
    if (text.size() < detail::text_buffer_size) {
        // The copy ends at the view's end, or earlier at a NUL inside it.
        char copy[detail::text_buffer_size];
        *std::copy(text.begin(), text.end(), copy) = '\0';
        zdate_str_to_zdate(copy, &rec);
    } else if (text.find('\0') != std::string_view::npos) {
        // The C text ends at a NUL inside the view: read it in place.
        zdate_str_to_zdate(text.data(), &rec);
    } else {
        const std::string copy(text);
        zdate_str_to_zdate(copy.c_str(), &rec);
    }
    if (rec.valid == 0) return detail::failure(rec);
    return detail::date_of(rec);
}

// The JDN of a valid date of cycles -3300 to 3300: cycle_range, year_range,
// month_range, no_month_13 or day_range otherwise.
inline result<std::int32_t> to_jdn(date d) noexcept {
    zdate rec = detail::record(d);
    zdate_to_jdn(&rec);
    if (rec.valid == 0) return detail::failure(rec);
    return rec.jdn;
}

// The date of any 32-bit JDN; it cannot fail, so it gives the date itself. At
// the ends of the 32-bit range the cycle lies beyond -3300 or 3300
// (ZUN_MAX_CYCLE; down to -3480, up to 3482): such a date is true, but to_jdn
// and the conversions built on it refuse it with cycle_range.
inline date from_jdn(std::int32_t jdn) noexcept {
    zdate rec{};
    rec.jdn = jdn;
    jdn_to_zdate(&rec);
    return detail::date_of(rec);
}

// The day of a date as std::chrono::sys_days; fails as to_jdn does.
inline result<std::chrono::sys_days> to_sys_days(date d) noexcept {
    using std::chrono::days;
    return to_jdn(d).transform([](std::int32_t jdn) {
        return std::chrono::sys_days{days{days::rep{jdn} - days::rep{unix_epoch_jdn}}};
    });
}

// The date of a day; cycle_range for a day whose JDN does not fit in 32 bits
// (its cycle would lie far beyond 3300 or -3300). Within that range it gives
// what from_jdn gives.
inline result<date> from_sys_days(std::chrono::sys_days day) noexcept {
    using rep = std::chrono::days::rep;
    static_assert(std::numeric_limits<rep>::is_signed && std::numeric_limits<rep>::digits <= 63,
                  "a count of days fits in 64 bits");
    // The bounds in 64 bits, so neither they nor the sum below can overflow.
    const std::int64_t count = day.time_since_epoch().count();
    constexpr std::int64_t lowest =
        std::int64_t{std::numeric_limits<std::int32_t>::min()} - unix_epoch_jdn;
    constexpr std::int64_t highest =
        std::int64_t{std::numeric_limits<std::int32_t>::max()} - unix_epoch_jdn;
    if (count < lowest || count > highest) return errc::cycle_range;
    return from_jdn(static_cast<std::int32_t>(count + unix_epoch_jdn));
}

// The proleptic Gregorian date of a date. Fails as to_jdn does, and with
// ce_range for a day before 1 March -4800 (zdate_to_ce_date refuses it) or
// after 31 December 32767 (the last year std::chrono::year holds).
inline result<std::chrono::year_month_day> to_year_month_day(date d) noexcept {
    zdate rec = detail::record(d);
    std::int32_t y = 0;
    std::int32_t m = 0;
    std::int32_t dd = 0;
    if (zdate_to_ce_date(&rec, &y, &m, &dd) == 0) return detail::failure(rec);
    if (y < static_cast<int>(std::chrono::year::min()) ||
        y > static_cast<int>(std::chrono::year::max())) {
        return errc::ce_range;
    }
    // Month in [1, 12], day in [1, 31], as the C function gives them.
    return std::chrono::year_month_day{std::chrono::year{y},
                                       std::chrono::month{static_cast<unsigned>(m)},
                                       std::chrono::day{static_cast<unsigned>(dd)}};
}

// The number of days of the date's month (28 to 31 for month 1 of a long
// year, else 29 or 30). Only year and month are judged (year_range,
// month_range, no_month_13); cycle and day play no part.
inline result<std::int32_t> month_length(date d) noexcept {
    zdate rec = detail::record(d);
    const std::int32_t length = zmonth_length(&rec);
    if (length == 0) return detail::failure(rec);
    return length;
}

// Whether a year of the cycle is long (has a month 13). A year outside 1 to
// 1689 (ZUN_CYCLE_YEARS) is not long, as the C function answers.
inline bool is_long_year(std::int32_t year) noexcept { return is_long_zun_year(year) != 0; }

// ---------------------------------------------------------------------------
// Text

// Writes the date as "cycle-year-month-day" ("5-540-1-1", "-5-540-1-1"),
// which parse reads back for every valid date. The numbers are decimal
// whatever the stream's flags and locale; a field width applies to the whole.
inline std::ostream &operator<<(std::ostream &out, const date &d) {
    char text[detail::text_size];
    return out << std::string_view(text, detail::format(d, text));
}

inline std::string to_string(const date &d) {
    char text[detail::text_size];
    return std::string(text, detail::format(d, text));
}

// The date written as a pattern says, by zun_format of zun_format.h: "%-d %B
// %Y" gives "1 Astarte 540" for 5-540-1-1. Fails with pattern_length,
// pattern_directive or pattern_lone_percent for a bad pattern (judged first),
// as to_jdn does for a date that is none, and with ce_range for %i before
// 1 March -4800. The pattern ends at its first NUL byte, as a C text does;
// a pattern of up to 256 bytes is copied to the stack, and the text is made
// on the stack too, so only the std::string of the result allocates.
inline result<std::string> format(const date &d, std::string_view pattern) {
    // 257 bytes of the pattern tell a pattern too long from the longest one.
    char c_pattern[ZUN_FORMAT_MAX_PATTERN + 2];
    const std::size_t taken = std::min(pattern.size(), std::size_t{ZUN_FORMAT_MAX_PATTERN + 1});
    *std::copy_n(pattern.begin(), taken, c_pattern) = '\0';
    char text[ZUN_FORMAT_MAX_TEXT + 1];
    const zdate rec = detail::record(d);
    const int length = zun_format(text, sizeof text, c_pattern, &rec);
    if (length < 0) return static_cast<errc>(-length);
    return std::string(text, static_cast<std::size_t>(length));
}

}  // namespace zun

#endif  // ZUN_HPP
