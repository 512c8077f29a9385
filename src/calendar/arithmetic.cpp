#include "arithmetic.hpp"

#include <algorithm>
#include <cstdint>

#include "day_number.hpp"
#include "rules.hpp"
#include "status.hpp"

namespace zun::engine {
namespace {

// The months before each year of the cycle: entry `year` (1 to 1689) holds
// the months of years 1 to year - 1, entry CYCLE_YEARS + 1 those of the whole
// cycle (entry 0 belongs to no year). 1691 entries of 16 bits, 3382 bytes,
// computed at compile time from YEARS.
struct MonthsBeforeTable {
    std::uint16_t entry[CYCLE_YEARS + 2];
};
constexpr MonthsBeforeTable MONTHS_BEFORE = [] {
    MonthsBeforeTable t{};
    std::int32_t before = 0;  // [0, 20890]
    for (std::int32_t year = FIRST_YEAR; year <= CYCLE_YEARS + 1; ++year) {
        t.entry[year] = static_cast<std::uint16_t>(before);
        if (year <= CYCLE_YEARS) before += rule_year_months(table_leap(year));
    }
    return t;
}();
static_assert(CYCLE_MONTHS <= UINT16_MAX, "the months of a cycle fit in 16 bits");
static_assert(MONTHS_BEFORE.entry[CYCLE_YEARS + 1] == CYCLE_MONTHS,
              "the months counted from YEARS disagree with CYCLE_MONTHS");

constexpr std::int32_t months_before_year(std::int32_t year) {
    return MONTHS_BEFORE.entry[year];  // [0, 20890]
}

// The year of a month of the cycle, in one read. The months of the cycle
// (0-based) fall into buckets of 8; as no year has fewer months, a bucket
// holds at most one first month of a year past its own first month. The
// entry of a bucket is the year of its first month: 2612 entries of 16 bits,
// 5224 bytes.
constexpr std::uint32_t MONTH_BUCKET_BITS = 3;
constexpr std::int32_t MONTH_BUCKET_MONTHS = 1 << MONTH_BUCKET_BITS;
constexpr std::int32_t MONTH_BUCKETS = (CYCLE_MONTHS - 1) / MONTH_BUCKET_MONTHS + 1;  // 2612
static_assert(MONTH_BUCKET_MONTHS <= SHORT_YEAR_MONTHS, "no year has fewer months than a bucket");
struct MonthBucketTable {
    std::uint16_t year[MONTH_BUCKETS];
};
constexpr MonthBucketTable MONTH_BUCKETS_TABLE = [] {
    MonthBucketTable t{};
    std::int32_t year = FIRST_YEAR;
    for (std::int32_t b = 0; b < MONTH_BUCKETS; ++b) {
        const std::int32_t first = b * MONTH_BUCKET_MONTHS;  // months of the cycle before it
        while (months_before_year(year + 1) <= first) ++year;
        t.year[b] = static_cast<std::uint16_t>(year);
    }
    return t;
}();

// A month of the cycle: its year, and its number within the year.
struct YearMonth {
    std::int32_t year;   // [1, 1689]
    std::int32_t month;  // [1, 13]
};
constexpr YearMonth year_month_of(std::int32_t passed) {  // months before it: [0, 20889]
    const std::int32_t first = MONTH_BUCKETS_TABLE.year[passed >> MONTH_BUCKET_BITS];
    // The months before the bucket's year and before the next, read together;
    // the month lies in the next year past the second. Added and masked in,
    // no branch.
    const std::int32_t before_first = months_before_year(first);
    const std::int32_t before_next = months_before_year(first + 1);
    const std::int32_t next = passed >= before_next ? 1 : 0;
    const std::int32_t before = before_first + ((before_next - before_first) & -next);
    return {first + next, passed - before + FIRST_MONTH};
}
constexpr bool month_buckets_agree_with_the_years() {
    std::int32_t passed = 0;
    for (std::int32_t year = FIRST_YEAR; year <= CYCLE_YEARS; ++year) {
        for (std::int32_t month = FIRST_MONTH; month <= rule_year_months(table_leap(year));
             ++month, ++passed) {
            const YearMonth found = year_month_of(passed);
            if (found.year != year || found.month != month) return false;
        }
    }
    return passed == CYCLE_MONTHS;
}
static_assert(month_buckets_agree_with_the_years(),
              "the month buckets disagree with the months of the years");

// Cycles, months and years on one line, counted from the first of cycle 0
// and ended by the cycles the conversions accept: in 64 bits, since a count
// added may be any 32-bit value.
constexpr std::int64_t FIRST_CYCLE = -std::int64_t{MAX_CYCLE};
constexpr std::int64_t CYCLES = 2 * std::int64_t{MAX_CYCLE} + 1;
static_assert(CYCLES * CYCLE_MONTHS <= UINT32_MAX && CYCLES * CYCLE_YEARS <= UINT32_MAX,
              "the months and the years of the accepted cycles fit in 32 bits");

// A place on the line of months or years, from the floor of the accepted
// cycles: cycle and place within the cycle, or none beyond the last cycle.
struct Split {
    bool inside;
    std::int32_t cycle;  // [-3300, 3300]
    std::int32_t rest;   // [0, per_cycle - 1]
};
constexpr Split split(std::int64_t count, std::int64_t per_cycle) {
    const std::int64_t from_floor = count - FIRST_CYCLE * per_cycle;
    if (from_floor < 0 || from_floor >= CYCLES * per_cycle) return {false, 0, 0};
    // Here in [0, CYCLES * per_cycle), within 32 bits for every unit: divided
    // as unsigned 32 bits, by a multiplication with no correction for a sign.
    const auto place = static_cast<std::uint32_t>(from_floor);
    const auto per = static_cast<std::uint32_t>(per_cycle);
    return {true, static_cast<std::int32_t>(place / per) + static_cast<std::int32_t>(FIRST_CYCLE),
            static_cast<std::int32_t>(place % per)};
}

// The month of a judged date on the line of months: [-68937000, 68957889].
constexpr std::int64_t month_count(const zdate &d) {
    return std::int64_t{d.cycle} * CYCLE_MONTHS + months_before_year(d.year) + d.month -
           FIRST_MONTH;
}
// The year of a judged date on the line of years: [-5573700, 5575388].
constexpr std::int64_t year_count(const zdate &d) {
    return std::int64_t{d.cycle} * CYCLE_YEARS + d.year - FIRST_YEAR;
}

// Judges rec as zdate_to_jdn does and fills copy with rec judged, its day
// count and JDN; on a refusal, records the status in rec itself, whose other
// fields stay as they were. The copy is only written, never handed on, so
// that it can live in registers.
bool judged(zdate *rec, zdate *copy) {
    if (!cycle_on_line(rec->cycle)) [[unlikely]] {
        set_error(rec, ERR_CYCLE_RANGE);
        return false;
    }
    if (!date_holds(rec)) [[unlikely]] {
        refuse_date(rec);
        return false;
    }
    *copy = *rec;
    store_jdn(copy);
    return true;
}

// Writes a date reached in cycle `cycle`, year `year`, month `month` (of the
// year), day `day` as far as the month holds it; yields KEPT or MOVED.
std::int32_t land(zdate *rec, std::int32_t cycle, std::int32_t year, std::int32_t month,
                  std::int32_t day, bool moved) {
    const std::uint32_t year_entry = table_year(year);
    const std::uint32_t month_entry = month_entry_of(year_entry, month);
    const auto length = static_cast<std::int32_t>(month_entry & LENGTH_MASK);  // [28, 31]
    // Selects rather than branches: a date drawn at random would mispredict.
    moved |= day > length;
    day = std::min(day, length);
    rec->cycle = cycle;
    rec->year = year;
    rec->month = month;
    rec->day = day;
    rec->day_of_cycle =
        static_cast<std::int32_t>((year_entry >> BEFORE_SHIFT) + (month_entry >> LENGTH_BITS)) +
        day;                                                            // [1, 616894]
    rec->jdn = EPOCH_JDN + cycle * CYCLE_DAYS + rec->day_of_cycle - 1;  // as zdate_to_jdn
    rec->valid = 1;
    rec->error = ERR_NONE;
    return moved ? MOVED : KEPT;
}

// Whole units between two counts whose remainders (the day, or the month and
// day, as one number) are compared: one less when the span is positive and
// the remainder of `to` falls short, one more when negative and beyond.
// Added as 0 or 1 rather than branched on, for dates drawn at random.
constexpr std::int32_t whole(std::int64_t span, std::int32_t from_rest, std::int32_t to_rest) {
    const auto short_of =
        static_cast<std::int64_t>(span > 0) & static_cast<std::int64_t>(to_rest < from_rest);
    const auto beyond =
        static_cast<std::int64_t>(span < 0) & static_cast<std::int64_t>(to_rest > from_rest);
    return static_cast<std::int32_t>(span - short_of + beyond);  // |span| <= 137895889
}

// Month and day as one number, ordered as the pair is: each month spans more
// numbers than any month has days, as MONTHS holds every length in LENGTH_BITS.
constexpr std::int32_t MONTH_SPAN = 1 << LENGTH_BITS;  // 32
constexpr std::int32_t month_and_day(const zdate &d) { return d.month * MONTH_SPAN + d.day; }

// Both records judged, from first.
bool both_judged(zdate *from, zdate *to) {
    engine::zdate_to_jdn(from);
    if (from->valid == 0) [[unlikely]] {
        return false;
    }
    engine::zdate_to_jdn(to);
    return to->valid != 0;
}

}  // namespace

std::int32_t zdate_add_days(zdate *rec, std::int32_t days) {
    zdate d;
    if (!judged(rec, &d)) return 0;
    const std::int64_t jdn = std::int64_t{d.jdn} + days;
    if (jdn < ZUN_MIN_JDN || jdn > ZUN_MAX_JDN) return set_error(rec, ERR_CYCLE_RANGE);
    rec->jdn = static_cast<std::int32_t>(jdn);
    date_of_jdn(rec, rec->jdn);  // sets valid 1 and error 0
    return KEPT;
}

std::int32_t zdate_add_months(zdate *rec, std::int32_t months) {
    zdate d;
    if (!judged(rec, &d)) return 0;
    const Split to = split(month_count(d) + months, CYCLE_MONTHS);
    if (!to.inside) return set_error(rec, ERR_CYCLE_RANGE);
    const YearMonth ym = year_month_of(to.rest);
    return land(rec, to.cycle, ym.year, ym.month, d.day, false);
}

std::int32_t zdate_add_years(zdate *rec, std::int32_t years) {
    zdate d;
    if (!judged(rec, &d)) return 0;
    const Split to = split(year_count(d) + years, CYCLE_YEARS);
    if (!to.inside) return set_error(rec, ERR_CYCLE_RANGE);
    const std::int32_t year = to.rest + FIRST_YEAR;
    // The thirteenth month of a year that has none becomes its last month.
    const std::int32_t last = rule_year_months(table_leap(year));
    const bool moved = d.month > last;
    return land(rec, to.cycle, year, std::min(d.month, last), d.day, moved);
}

std::int32_t zdate_months_between(zdate *from, zdate *to, std::int32_t *months) {
    if (!both_judged(from, to)) return 0;
    *months = whole(month_count(*to) - month_count(*from), from->day, to->day);
    return 1;
}

std::int32_t zdate_years_between(zdate *from, zdate *to, std::int32_t *years) {
    if (!both_judged(from, to)) return 0;
    *years = whole(year_count(*to) - year_count(*from), month_and_day(*from), month_and_day(*to));
    return 1;
}

}  // namespace zun::engine
