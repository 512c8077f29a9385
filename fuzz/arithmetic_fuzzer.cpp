// Fuzzes the calendar arithmetic with arbitrary records and counts: two
// records (bytes 0 to 31 and 32 to 63, zero-filled), a count (bytes 64 to
// 67) and a byte of choices (68) that may fold the date fields into the
// ranges around the valid ones and the count into one of three sizes, so
// that most inputs reach the moves themselves.
//
// Each addition, on each record, must do what a model of its own computes
// from the months of each year (is_long_zun_year) and the month lengths
// (zmonth_length), counting along the line of months or years: the date
// reached, moved to fit (day to the month's last, month 13 to 12) or kept,
// the record zdate_to_jdn makes of it, or, refused, only valid and error
// written; adding days agrees with JDN + n. The whole months and years
// between the records must be the model's count, with `from` then `to`
// judged as zdate_to_jdn judges them and the count written on success only;
// swapping the records negates it. Where a move kept its date, moving back
// and the span counted return to the start.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "day_number.hpp"  // MAX_CYCLE
#include "fuzz_check.hpp"
#include "fuzz_record.hpp"
#include "rules.hpp"
#include "zun.h"

using zun::engine::CYCLE_MONTHS;
using zun::engine::CYCLE_YEARS;
using zun::engine::LONG_YEAR_MONTHS;
using zun::engine::MAX_CYCLE;
using zun::engine::SHORT_YEAR_MONTHS;

using zun_fuzz::same;
using zun_fuzz::with_status;

namespace {

// The record as zdate_to_jdn leaves it.
zdate judged(zdate rec) {
    zdate_to_jdn(&rec);
    return rec;
}

// The months before each year of a cycle, counted from is_long_zun_year:
// entry y holds those of years 1 to y - 1, entry CYCLE_YEARS + 1 the cycle's.
struct MonthsBefore {
    std::int32_t entry[CYCLE_YEARS + 2];
    MonthsBefore() : entry{} {
        for (std::int32_t y = 1; y <= CYCLE_YEARS; ++y) {
            entry[y + 1] = entry[y] + (is_long_zun_year(y) ? LONG_YEAR_MONTHS : SHORT_YEAR_MONTHS);
        }
    }
};
const MonthsBefore &months_before() {
    static const MonthsBefore table;
    return table;
}

std::int32_t months_in(std::int32_t year) {
    return is_long_zun_year(year) ? LONG_YEAR_MONTHS : SHORT_YEAR_MONTHS;
}

std::int32_t length_of(std::int32_t year, std::int32_t month) {
    zdate rec{};
    rec.year = year;
    rec.month = month;
    return zmonth_length(&rec);
}

// Floor division and the place on the line of months and of years.
std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && a < 0); }
std::int64_t month_line(const zdate &d) {
    return std::int64_t{d.cycle} * CYCLE_MONTHS + months_before().entry[d.year] + d.month - 1;
}
std::int64_t year_line(const zdate &d) { return std::int64_t{d.cycle} * CYCLE_YEARS + d.year - 1; }

// The lines end with the cycles the conversions accept.
bool on_line(std::int64_t place, std::int64_t per_cycle) {
    return place >= -std::int64_t{MAX_CYCLE} * per_cycle &&
           place < (std::int64_t{MAX_CYCLE} + 1) * per_cycle;
}

// A date reached (cycle, year, month as placed, the day as far as the month
// holds it) as the addition must leave the record; the result it returns.
struct Reached {
    zdate rec;
    std::int32_t result;
};
Reached land(std::int32_t cycle, std::int32_t year, std::int32_t month, std::int32_t day,
             bool moved) {
    const std::int32_t length = length_of(year, month);
    FUZZ_CHECK(length >= 28 && length <= 31);
    if (day > length) {
        day = length;
        moved = true;
    }
    zdate rec{cycle, year, month, day, 0, 0, 0, 0};
    rec = judged(rec);
    FUZZ_CHECK(rec.valid == 1 && rec.error == ERR_NONE);
    return {rec, moved ? 2 : 1};
}

// The model's outcome of an addition to a judged date; none beyond the cycles.
bool model_add(int unit, const zdate &d, std::int32_t count, Reached *out) {
    if (unit == 0) {
        const std::int64_t jdn = std::int64_t{d.jdn} + count;
        if (jdn < ZUN_MIN_JDN || jdn > ZUN_MAX_JDN) return false;
        zdate rec{};
        rec.jdn = static_cast<std::int32_t>(jdn);
        jdn_to_zdate(&rec);
        *out = {rec, 1};
        return true;
    }
    if (unit == 1) {
        const std::int64_t place = month_line(d) + count;
        if (!on_line(place, CYCLE_MONTHS)) return false;
        const std::int64_t cycle = floor_div(place, CYCLE_MONTHS);
        const auto rest = static_cast<std::int32_t>(place - cycle * CYCLE_MONTHS);
        const std::int32_t *entry = months_before().entry;
        // The last year whose months before it are at most rest.
        const auto year = static_cast<std::int32_t>(
            std::upper_bound(entry + 1, entry + CYCLE_YEARS + 1, rest) - entry - 1);
        *out = land(static_cast<std::int32_t>(cycle), year, rest - entry[year] + 1, d.day, false);
        return true;
    }
    const std::int64_t place = year_line(d) + count;
    if (!on_line(place, CYCLE_YEARS)) return false;
    const std::int64_t cycle = floor_div(place, CYCLE_YEARS);
    const auto year = static_cast<std::int32_t>(place - cycle * CYCLE_YEARS + 1);
    const std::int32_t month = std::min(d.month, months_in(year));
    *out = land(static_cast<std::int32_t>(cycle), year, month, d.day, month != d.month);
    return true;
}

using add_function = std::int32_t (*)(zdate *, std::int32_t);
using between_function = std::int32_t (*)(zdate *, zdate *, std::int32_t *);
constexpr add_function ADD[3] = {zdate_add_days, zdate_add_months, zdate_add_years};
constexpr between_function BETWEEN[2] = {zdate_months_between, zdate_years_between};

// Whole units from a to b of two judged dates, as the model counts them: the
// difference of their places, one nearer zero when b falls short of a's day
// (years: of a's month and day) on the way.
std::int64_t model_between(int unit, const zdate &a, const zdate &b) {
    const std::int64_t span =
        unit == 0 ? month_line(b) - month_line(a) : year_line(b) - year_line(a);
    const bool b_before =
        unit == 0 ? b.day < a.day : b.month < a.month || (b.month == a.month && b.day < a.day);
    const bool b_after =
        unit == 0 ? b.day > a.day : b.month > a.month || (b.month == a.month && b.day > a.day);
    if (span > 0 && b_before) return span - 1;
    if (span < 0 && b_after) return span + 1;
    return span;
}

void check_add(int unit, const zdate &in, std::int32_t count) {
    zdate rec = in;
    const std::int32_t result = ADD[unit](&rec, count);
    const zdate j = judged(in);
    if (j.valid == 0) {
        FUZZ_CHECK(result == 0 && same(rec, with_status(in, 0, j.error)));
        return;
    }
    Reached want{};
    if (!model_add(unit, j, count, &want)) {
        FUZZ_CHECK(result == 0 && same(rec, with_status(in, 0, ERR_CYCLE_RANGE)));
        return;
    }
    FUZZ_CHECK(result == want.result && same(rec, want.rec));
    // The date reached is one zdate_to_jdn accepts, with its own JDN.
    zdate again = rec;
    FUZZ_CHECK(zdate_to_jdn(&again) == rec.jdn && same(again, rec));
    if (unit == 0) FUZZ_CHECK(std::int64_t{rec.jdn} == std::int64_t{j.jdn} + count);
    if (result != 1 || count == INT32_MIN) return;
    // Kept: moving back returns, and the span counted is the count.
    zdate back = rec;
    FUZZ_CHECK(ADD[unit](&back, -count) == 1 && same(back, j));
    if (unit > 0) {
        zdate from = in, to = rec;
        std::int32_t span = 0;
        FUZZ_CHECK(BETWEEN[unit - 1](&from, &to, &span) == 1 && span == count);
    }
}

void check_between(int unit, const zdate &a, const zdate &b) {
    constexpr std::int32_t UNWRITTEN = INT32_MIN + 7;
    zdate from = a, to = b;
    std::int32_t count = UNWRITTEN;
    const std::int32_t result = BETWEEN[unit](&from, &to, &count);
    const zdate ja = judged(a);
    const zdate jb = judged(b);
    if (ja.valid == 0) {
        FUZZ_CHECK(result == 0 && same(from, ja) && same(to, b) && count == UNWRITTEN);
        return;
    }
    if (jb.valid == 0) {
        FUZZ_CHECK(result == 0 && same(from, ja) && same(to, jb) && count == UNWRITTEN);
        return;
    }
    FUZZ_CHECK(result == 1 && same(from, ja) && same(to, jb));
    FUZZ_CHECK(count == model_between(unit, ja, jb));
    // In sign with the dates' order, and negated by swapping them.
    if (count > 0) FUZZ_CHECK(jb.jdn > ja.jdn);
    if (count < 0) FUZZ_CHECK(jb.jdn < ja.jdn);
    zdate b2 = b, a2 = a;
    std::int32_t swapped = UNWRITTEN;
    FUZZ_CHECK(BETWEEN[unit](&b2, &a2, &swapped) == 1 && swapped == -count);
}

// x folded into [low, low + span).
std::int32_t fold(std::int32_t x, std::int64_t low, std::int64_t span) {
    return static_cast<std::int32_t>(low + std::int64_t{static_cast<std::uint32_t>(x)} % span);
}

void fold_date(zdate *rec) {
    rec->cycle = fold(rec->cycle, -MAX_CYCLE - 1, 2 * MAX_CYCLE + 3);
    rec->year = fold(rec->year, 0, CYCLE_YEARS + 2);
    rec->month = fold(rec->month, 0, LONG_YEAR_MONTHS + 2);
    rec->day = fold(rec->day, 0, 33);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::uint8_t bytes[69] = {};
    std::memcpy(bytes, data, std::min(size, sizeof bytes));
    zdate a{}, b{};
    std::int32_t count = 0;
    std::memcpy(&a, bytes, sizeof a);
    std::memcpy(&b, bytes + 32, sizeof b);
    std::memcpy(&count, bytes + 64, sizeof count);
    const std::uint8_t choice = bytes[68];
    if (choice & 1U) {
        fold_date(&a);
        fold_date(&b);
    }
    // The count as it is, or within the months of the cycles (2^28 > 137894890),
    // within their years (2^24 > 11149089), or a few months or years.
    constexpr std::int64_t SPANS[4] = {0, std::int64_t{1} << 28, std::int64_t{1} << 24, 64};
    const std::int64_t span = SPANS[(choice >> 1U) & 3U];
    if (span != 0) count = fold(count, -span / 2, span);

    for (int unit = 0; unit < 3; ++unit) {
        check_add(unit, a, count);
        check_add(unit, b, count);
    }
    for (int unit = 0; unit < 2; ++unit) check_between(unit, a, b);
    return 0;
}
