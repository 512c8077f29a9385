// zun.hpp: the zun calendar for C++20, header-only over the functions zun.h exports.
//
// A value type for a date, conversions to and from Julian Day Numbers (JDN),
// std::chrono::sys_days and std::chrono::year_month_day, the reading of a date
// text, its writing by a pattern (zun_format.h), calendar arithmetic in
// chrono's style (d + zun::months{3}), the weekday as std::chrono::weekday, and
// the library's status codes as std::error_code. Every conversion that can
// fail returns a zun::result<T>: the value, or the error code the C function
// stored; from_jdn and is_long_year cannot fail and give their value.
//
// Nothing here is exported by the library: the header calls only the exported
// C functions and zun.h's inline helpers on them, so it works the same against
// the shared library, the static one and the DLL. It compiles with
// -fno-exceptions and -fno-rtti; no function of it throws but value() of a
// result that holds an error (bad_result_access; built without exceptions,
// it aborts and says why). Only parse of a
// text of 128 bytes or more, to_string, format and the error messages of the
// category allocate.
#ifndef ZUN_HPP
#define ZUN_HPP

// MSVC keeps __cplusplus at 199711L unless /Zc:__cplusplus; _MSVC_LANG tells.
#if (defined(_MSVC_LANG) ? _MSVC_LANG : __cplusplus) < 202002L
#error "zun.hpp needs C++20 (-std=c++20)"
#endif

#include <algorithm>
#include <chrono>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "zun.h"
#include "zun_format.h"
#include "zun_parse.h"
#include "zun_text.h"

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
    X(pattern_length, ERR_PATTERN_LENGTH)             \
    X(text_form, ERR_TEXT_FORM)                       \
    X(text_mismatch, ERR_TEXT_MISMATCH)               \
    X(pattern_incomplete, ERR_PATTERN_INCOMPLETE)     \
    X(field_conflict, ERR_FIELD_CONFLICT)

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

namespace detail {

// The category's one object, initialised at compile time: a failure makes
// its code with no check of a function-local static's guard, so that
// judging a C call's outcome takes no branch.
inline constinit const error_category category_object{};

}  // namespace detail

// The category of zun's error codes, named "zun". One object per program; on
// Windows, one per module that includes this header (as for any header-only
// category), so compare codes across DLLs by value and name.
inline const std::error_category &category() noexcept { return detail::category_object; }

inline std::error_code make_error_code(errc code) noexcept {
    return {static_cast<int>(code), category()};
}

}  // namespace zun

template <>
struct std::is_error_code_enum<zun::errc> : std::true_type {};

namespace zun {

// ---------------------------------------------------------------------------
// The result of a conversion

// What value() of a result that holds an error throws: the error, and a
// message that names its status ("zun::result holds an error: day out of
// range for the month (ERR_DAY_RANGE)").
class bad_result_access : public std::exception {
   public:
    explicit bad_result_access(std::error_code code) noexcept : code_(code) {
        describe_access(what_, sizeof what_, code);
    }
    std::error_code error() const noexcept { return code_; }
    const char *what() const noexcept override { return what_; }

    // Writes that message for code, cut to size bytes with a NUL.
    static void describe_access(char *out, std::size_t size, std::error_code code) noexcept {
        const bool ours = code.category() == category();
        const char *name = ours ? zun_format_error_name(code.value()) : nullptr;
        std::snprintf(out, size, "zun::result holds an error: %s (%s)",
                      ours ? describe(static_cast<errc>(code.value())) : "not a zun error",
                      name != nullptr ? name : code.category().name());
    }

   private:
    std::error_code code_;
    char what_[128];
};

namespace detail {

// value() of an error: throws where exceptions are on, else says which error
// on standard error and aborts.
[[noreturn]] inline void bad_access(std::error_code code) {
#if defined(__cpp_exceptions) || defined(_CPPUNWIND)
    throw bad_result_access(code);
#else
    char message[128];
    bad_result_access::describe_access(message, sizeof message, code);
    std::fprintf(stderr, "%s\n", message);
    std::abort();
#endif
}

}  // namespace detail

// A value of T or a std::error_code, shaped like std::expected<T,
// std::error_code> so that it can become that later. As there, a result made
// with no argument holds a value-initialised T. Accessing the value of an
// error is never undefined: value() throws bad_result_access, as
// std::expected does, or, built without exceptions (-fno-exceptions), writes
// the status to standard error and aborts; operator* and operator-> give a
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

    // The value; bad_result_access (or an abort) when this holds an error.
    const T &value() const & {
        if (!has_value()) detail::bad_access(error());
        return value_;
    }
    T &value() & {
        if (!has_value()) detail::bad_access(error());
        return value_;
    }
    // Of a temporary, by value: nothing can be left referring to it.
    T value() && {
        if (!has_value()) detail::bad_access(error());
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

// The date as "cycle-year-month-day", by zun_write_date_text of zun_text.h;
// yields its length.
inline constexpr std::size_t text_size = ZUN_DATE_TEXT_SIZE;
inline std::size_t format(const date &d, char (&text)[text_size]) noexcept {
    const zdate rec = record(d);
    return zun_write_date_text(text, &rec);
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
inline result<date> parse(std::string_view text);

// The same for a NUL-ended text, read in place with no copy: a C text, a
// literal, or a std::string (which, too, ends at its first NUL). A null
// pointer reads as the empty text, as zdate_str_to_zdate reads it.
inline result<date> parse(const char *text) {
    zdate rec;
    zdate_str_to_zdate(text, &rec);
    if (rec.valid == 0) return detail::failure(rec);
    return detail::date_of(rec);
}
inline result<date> parse(const std::string &text) { return parse(text.c_str()); }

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

namespace detail {

// A view as a C text, ending at the view's end or earlier at a NUL inside it:
// on the stack when short, else in a std::string.
class c_text {
   public:
    explicit c_text(std::string_view text) {
        if (text.size() < text_buffer_size) {
            *std::copy(text.begin(), text.end(), short_) = '\0';
            text_ = short_;
        } else {
            long_.assign(text.data(), text.size());
            text_ = long_.c_str();
        }
    }
    c_text(const c_text &) = delete;
    c_text &operator=(const c_text &) = delete;
    const char *get() const noexcept { return text_; }

   private:
    char short_[text_buffer_size];
    std::string long_;
    const char *text_;
};

// A pattern as a C text: its first 257 bytes tell a pattern too long from the
// longest one.
struct c_pattern {
    explicit c_pattern(std::string_view pattern) noexcept {
        const std::size_t taken =
            std::min(pattern.size(), std::size_t{ZUN_FORMAT_MAX_PATTERN + 1});
        *std::copy_n(pattern.begin(), taken, text) = '\0';
    }
    char text[ZUN_FORMAT_MAX_PATTERN + 2];
};

}  // namespace detail

// The date written as a pattern says, by zun_format of zun_format.h: "%-d %B
// %Y" gives "1 Astarte 540" for 5-540-1-1. Fails with pattern_length,
// pattern_directive or pattern_lone_percent for a bad pattern (judged first),
// as to_jdn does for a date that is none, and with ce_range for %i before
// 1 March -4800. The pattern ends at its first NUL byte, as a C text does;
// a pattern of up to 256 bytes is copied to the stack, and the text is made
// on the stack too, so only the std::string of the result allocates.
inline result<std::string> format(const date &d, std::string_view pattern) {
    const detail::c_pattern c_pattern(pattern);
    char text[ZUN_FORMAT_MAX_TEXT + 1];
    const zdate rec = detail::record(d);
    const int length = zun_format(text, sizeof text, c_pattern.text, &rec);
    if (length < 0) return static_cast<errc>(-length);
    return std::string(text, static_cast<std::size_t>(length));
}


// What is wrong with a pattern, as every host says it ("unknown directive %H
// at byte 9"), by zun_format_describe_pattern of zun_format.h; empty for a
// good pattern.
inline std::string describe_pattern(std::string_view pattern) {
    const detail::c_pattern p(pattern);
    char message[ZUN_FORMAT_MAX_PATTERN_MESSAGE + 1];
    return std::string(message, zun_format_describe_pattern(message, sizeof message, p.text));
}

// Reads a text by a pattern of zun_format.h, its inverse, by zun_parse of
// zun_parse.h: parse("1 Astarte 540", "%-d %B %Y") is 5-540-1-1. The whole
// text must match; fails with the pattern's own failure, pattern_incomplete
// (the pattern names no whole date), text_mismatch, the date's own status
// (day_range, ...) or field_conflict. parse_message says why, as every host
// says it ("the text does not match %m at byte 5"). Text and pattern end at
// their first NUL byte, as C texts do.
inline result<date> parse(std::string_view text, std::string_view pattern) {
    const detail::c_text t(text);
    const detail::c_pattern p(pattern);
    zdate rec;
    if (zun_parse(t.get(), p.text, &rec) == 0) return detail::failure(rec);
    return detail::date_of(rec);
}

// Why parse(text, pattern) fails; empty when it reads a date.
inline std::string parse_message(std::string_view text, std::string_view pattern) {
    const detail::c_text t(text);
    const detail::c_pattern p(pattern);
    char message[160];
    return std::string(message, zun_parse_describe(message, sizeof message, t.get(), p.text));
}

// ---------------------------------------------------------------------------
// Calendar arithmetic

namespace detail {

// A count of calendar units, months or years. A count, not a length of time:
// the same month has another length in another year, and a long year has 13
// months, so it converts to no std::chrono duration and none converts to it.
template <class Unit>
class calendar_count {
   public:
    constexpr calendar_count() noexcept = default;
    constexpr explicit calendar_count(std::int32_t count) noexcept : count_(count) {}
    constexpr std::int32_t count() const noexcept { return count_; }

    friend constexpr bool operator==(const calendar_count &, const calendar_count &) = default;
    friend constexpr std::strong_ordering operator<=>(const calendar_count &,
                                                      const calendar_count &) = default;

   private:
    std::int32_t count_ = 0;
};

struct month_unit;
struct year_unit;

}  // namespace detail

// Months along the calendar (a long year has 13, a short one 12, and cycles
// follow each other without a gap) and years (cycle * 1689 + year), for
// d + zun::months{3} and d - zun::years{1}, as std::chrono::months and
// std::chrono::years are added to a year_month_day.
using months = detail::calendar_count<detail::month_unit>;
using years = detail::calendar_count<detail::year_unit>;

// The date an addition reached, and whether it was moved to fit: clamped is
// true when the C function returned 2, that is when the day was past the end
// of the month reached and became its last day, or (adding years) month 13
// was asked of a year that has none and became month 12.
struct added {
    date value;
    bool clamped = false;

    friend constexpr bool operator==(const added &, const added &) = default;
};

namespace detail {

// What zdate_add_days, zdate_add_months or zdate_add_years returned on rec:
// 1 kept, 2 moved to fit, 0 refused with rec.error.
inline result<added> outcome(const zdate &rec, std::int32_t returned) noexcept {
    if (returned == 0) return failure(rec);
    return added{date_of(rec), returned == 2};
}

inline constexpr std::int64_t int32_high = std::numeric_limits<std::int32_t>::max();

// No date the library accepts is as many months away from another as 32 bits
// can count (fewer than 6601 cycles of at most 1689 * 13 months), so every
// count of months or years beyond that is refused alike with cycle_range,
// after the date itself is judged.
static_assert((2 * std::int64_t{ZUN_MAX_CYCLE} + 1) * ZUN_CYCLE_YEARS * ZUN_MAX_MONTH < int32_high,
              "a 32-bit count of months reaches beyond every cycle the library accepts");

// The count that subtracting n adds: -n, or for the lowest 32-bit count, whose
// negation does not fit, the highest, which is beyond reach as well.
constexpr std::int32_t negated(std::int32_t n) noexcept {
    return n == std::numeric_limits<std::int32_t>::min() ? static_cast<std::int32_t>(int32_high)
                                                         : -n;
}

// The days from the first day the library accepts to the last are more than
// a 32-bit count holds but fewer than two such counts: a count of days is
// added in parts of at most 2^31 - 1 days, each part after the one before
// succeeded. So no more than two calls are made: the first judges the date,
// and a count beyond reach fails on the first or the second part with
// cycle_range.
inline constexpr std::int64_t day_part = int32_high;
static_assert(std::int64_t{ZUN_MAX_JDN} - ZUN_MIN_JDN < 2 * day_part,
              "two 32-bit counts of days reach from the first day to the last");
// Counts beyond four parts all fail alike; a count is bounded before it is
// negated, so that the lowest 64-bit count can be subtracted.
inline constexpr std::int64_t days_beyond_reach = 4 * day_part;

inline result<added> add_days(const date &d, std::int64_t count) noexcept {
    zdate rec = record(d);
    std::int64_t rest = count;
    std::int32_t returned = 0;
    do {
        const auto part = static_cast<std::int32_t>(std::clamp(rest, -day_part, day_part));
        returned = zdate_add_days(&rec, part);
        rest -= part;
    } while (returned != 0 && rest != 0);
    return outcome(rec, returned);
}

inline std::int64_t count_of(std::chrono::days n) noexcept {
    using rep = std::chrono::days::rep;
    static_assert(std::numeric_limits<rep>::is_signed && std::numeric_limits<rep>::digits <= 63,
                  "a count of days fits in 64 bits");
    return n.count();
}

inline std::int64_t negated(std::chrono::days n) noexcept {
    return -std::clamp(count_of(n), -days_beyond_reach, days_beyond_reach);
}

}  // namespace detail

// The date n months (years, days) after d, and whether it was moved to fit,
// by zdate_add_months (zdate_add_years, zdate_add_days). Fails as to_jdn does
// for a date that is none, and with cycle_range for a date reached beyond
// cycles -3300 to 3300. Adding days never moves a date to fit; any
// std::chrono::days count is added, also one that 32 bits cannot hold (the
// first day the library accepts is more than 2^31 days before the last).
inline result<added> add(const date &d, months n) noexcept {
    zdate rec = detail::record(d);
    return detail::outcome(rec, zdate_add_months(&rec, n.count()));
}
inline result<added> add(const date &d, years n) noexcept {
    zdate rec = detail::record(d);
    return detail::outcome(rec, zdate_add_years(&rec, n.count()));
}
inline result<added> add(const date &d, std::chrono::days n) noexcept {
    return detail::add_days(d, detail::count_of(n));
}
inline result<added> add(const date &d, std::int32_t days) noexcept {
    return detail::add_days(d, days);
}

namespace detail {

// The date of a sum, without whether it was moved to fit.
inline result<date> reached(const result<added> &sum) noexcept {
    return sum.transform([](const added &a) { return a.value; });
}

}  // namespace detail

// d + zun::months{n}, d + zun::years{n}, d + n days (an int or a
// std::chrono::days, so std::chrono::weeks too): the date add gives, without
// whether it was moved to fit; and the same with the count's sign turned by
// `-`. A count and a date add in either order, as in std::chrono.
inline result<date> operator+(const date &d, months n) noexcept {
    return detail::reached(add(d, n));
}
inline result<date> operator+(const date &d, years n) noexcept {
    return detail::reached(add(d, n));
}
inline result<date> operator+(const date &d, std::chrono::days n) noexcept {
    return detail::reached(add(d, n));
}
inline result<date> operator+(const date &d, std::int32_t days) noexcept {
    return detail::reached(add(d, days));
}
inline result<date> operator+(months n, const date &d) noexcept { return d + n; }
inline result<date> operator+(years n, const date &d) noexcept { return d + n; }
inline result<date> operator+(std::chrono::days n, const date &d) noexcept { return d + n; }
inline result<date> operator+(std::int32_t days, const date &d) noexcept { return d + days; }
inline result<date> operator-(const date &d, months n) noexcept {
    return d + months{detail::negated(n.count())};
}
inline result<date> operator-(const date &d, years n) noexcept {
    return d + years{detail::negated(n.count())};
}
inline result<date> operator-(const date &d, std::chrono::days n) noexcept {
    return detail::reached(detail::add_days(d, detail::negated(n)));
}
inline result<date> operator-(const date &d, std::int32_t days) noexcept {
    return detail::reached(detail::add_days(d, -std::int64_t{days}));
}

// std::chrono::months and std::chrono::years are the Gregorian calendar's
// average lengths of time, not counts along this calendar: use zun::months
// and zun::years.
result<date> operator+(const date &, std::chrono::months) = delete;
result<date> operator+(const date &, std::chrono::years) = delete;
result<date> operator-(const date &, std::chrono::months) = delete;
result<date> operator-(const date &, std::chrono::years) = delete;

// The whole months (years) from `from` to `to`, negative when `to` lies
// before `from`, by zdate_months_between (zdate_years_between): a month is
// whole once to's day reaches from's day, a year once to's month and day
// reach from's. So the months from a to the date a + zun::months{n} reaches
// are n whenever that addition kept its day. Fails as to_jdn does for `from`,
// then for `to`.
inline result<months> months_between(const date &from, const date &to) noexcept {
    zdate a = detail::record(from);
    zdate b = detail::record(to);
    std::int32_t count = 0;
    if (zdate_months_between(&a, &b, &count) == 0) return detail::failure(a.valid == 0 ? a : b);
    return months{count};
}
inline result<years> years_between(const date &from, const date &to) noexcept {
    zdate a = detail::record(from);
    zdate b = detail::record(to);
    std::int32_t count = 0;
    if (zdate_years_between(&a, &b, &count) == 0) return detail::failure(a.valid == 0 ? a : b);
    return years{count};
}

// ---------------------------------------------------------------------------
// The week, and the ends of months and years

// The day of the week of a date, as std::chrono::weekday (from zun_weekday of
// its JDN: the seven-day week runs through every calendar). Fails as to_jdn
// does. Call it as zun::weekday: under `using namespace std::chrono` an
// unqualified weekday(d) names the type.
inline result<std::chrono::weekday> weekday(const date &d) noexcept {
    return to_jdn(d).transform([](std::int32_t jdn) {
        // 1 (Monday) to 7 (Sunday); std::chrono::weekday reads 7 as Sunday.
        return std::chrono::weekday{static_cast<unsigned>(zun_weekday(jdn))};
    });
}

namespace detail {

// rec for d, judged as zdate_to_jdn judges it.
inline zdate judged(const date &d) noexcept {
    zdate rec = record(d);
    zdate_to_jdn(&rec);
    return rec;
}

}  // namespace detail

// The first and the last day of the date's month, and of its year (whose
// last month is 13 in a long year, 12 in a short one; month 1 of a long year
// has 28 to 31 days). Each fails as to_jdn does for a date that is none.
inline result<date> first_of_month(const date &d) noexcept {
    const zdate rec = detail::judged(d);
    if (rec.valid == 0) return detail::failure(rec);
    return date{d.cycle, d.year, d.month, 1};
}
inline result<date> last_of_month(const date &d) noexcept {
    zdate rec = detail::judged(d);
    if (rec.valid == 0) return detail::failure(rec);
    return date{d.cycle, d.year, d.month, zmonth_length(&rec)};
}
inline result<date> first_of_year(const date &d) noexcept {
    const zdate rec = detail::judged(d);
    if (rec.valid == 0) return detail::failure(rec);
    return date{d.cycle, d.year, 1, 1};
}
inline result<date> last_of_year(const date &d) noexcept {
    zdate rec = detail::judged(d);
    if (rec.valid == 0) return detail::failure(rec);
    rec.month = zun_months_in_year(d.year);
    return date{d.cycle, d.year, rec.month, zmonth_length(&rec)};
}

}  // namespace zun

#endif  // ZUN_HPP
