// The cycle as the rules give it, checked against the stated figures, and
// the table of year starts. The year kinds, month lengths and the validation
// of a valid date are inline in rules.hpp, so that the conversions and the
// interface compile them into their own code; the judgement of a refused one
// is here.
#include "rules.hpp"

namespace zun::engine {
namespace {

// The cycle counted year by year and month by month from the rules: the
// walk that the description of the calendar gives, done once, at compile time.
constexpr std::size_t STATED_LENGTHS = sizeof CYCLE_YEAR_LENGTHS / sizeof(YearLengthCount);
struct CycleCount {
    std::int32_t days, months, long_years;
    std::int32_t of_length[STATED_LENGTHS];  // years of each stated length
    std::int32_t of_other_length;            // years of a length not stated
};
constexpr CycleCount count_cycle() {
    CycleCount c{};
    for (std::int32_t year = FIRST_YEAR; year <= CYCLE_YEARS; ++year) {
        const std::int32_t leap = leap_month_days(year);
        const std::int32_t length = rule_year_days(leap);
        c.days += length;
        c.months += rule_year_months(leap);
        c.long_years += leap == SHORT_YEAR ? 0 : 1;
        std::size_t i = 0;
        while (i < STATED_LENGTHS && CYCLE_YEAR_LENGTHS[i].days != length) ++i;
        if (i < STATED_LENGTHS) {
            ++c.of_length[i];
        } else {
            ++c.of_other_length;
        }
    }
    return c;
}
constexpr CycleCount COUNTED = count_cycle();

constexpr bool year_lengths_as_stated() {
    for (std::size_t i = 0; i < STATED_LENGTHS; ++i) {
        if (COUNTED.of_length[i] != CYCLE_YEAR_LENGTHS[i].years) return false;
    }
    return COUNTED.of_other_length == 0;
}

static_assert(
    COUNTED.days == CYCLE_DAYS,
    "CYCLE_DAYS disagrees with the days of years 1 to CYCLE_YEARS counted from the rules");
static_assert(COUNTED.months == CYCLE_MONTHS,
              "CYCLE_MONTHS disagrees with the months of the cycle counted from the rules");
static_assert(COUNTED.long_years == CYCLE_LONG_YEARS,
              "CYCLE_LONG_YEARS disagrees with the long years counted from the rules");
static_assert(CYCLE_LONG_YEARS + CYCLE_SHORT_YEARS == CYCLE_YEARS,
              "CYCLE_LONG_YEARS and CYCLE_SHORT_YEARS do not add up to CYCLE_YEARS");
static_assert(year_lengths_as_stated(),
              "CYCLE_YEAR_LENGTHS disagrees with the year lengths counted from the rules");

// The bounds that zun.h states for hosts.
static_assert(ZUN_CYCLE_YEARS == CYCLE_YEARS, "ZUN_CYCLE_YEARS disagrees with CYCLE_YEARS");
static_assert(ZUN_MAX_MONTH == LONG_YEAR_MONTHS, "ZUN_MAX_MONTH disagrees with LONG_YEAR_MONTHS");
static_assert(ZUN_CYCLE_DAYS == CYCLE_DAYS, "ZUN_CYCLE_DAYS disagrees with CYCLE_DAYS");

// The table of year starts keeps every leap length through its packing.
constexpr bool year_table_keeps_the_leap_lengths() {
    for (std::int32_t year = FIRST_YEAR; year <= CYCLE_YEARS; ++year) {
        if (table_leap(year) != leap_month_days(year)) return false;
    }
    return true;
}
static_assert(year_table_keeps_the_leap_lengths(),
              "YEARS loses a leap length: LEAP_BITS too small for the rules' leap lengths");

// Its days before each year are a running sum of the years' lengths by the
// rules: none before year 1, each year's start the previous one's plus that
// year's days, and the last year ending on CYCLE_DAYS.
constexpr bool year_table_is_the_running_sum() {
    if (table_days_before_year(FIRST_YEAR) != 0) return false;
    for (std::int32_t year = FIRST_YEAR + 1; year <= CYCLE_YEARS; ++year) {
        if (table_days_before_year(year) !=
            table_days_before_year(year - 1) + rule_year_days(leap_month_days(year - 1))) {
            return false;
        }
    }
    return table_days_before_year(CYCLE_YEARS) + rule_year_days(leap_month_days(CYCLE_YEARS)) ==
           CYCLE_DAYS;
}
static_assert(year_table_is_the_running_sum(),
              "YEARS disagrees with the days before each year summed from the rules");

}  // namespace

std::int32_t refuse_date(zdate *rec) {
    if (rec->year < FIRST_YEAR || rec->year > CYCLE_YEARS) return set_error(rec, ERR_YEAR_RANGE);
    if (rec->month < FIRST_MONTH || rec->month > LONG_YEAR_MONTHS) {
        return set_error(rec, ERR_MONTH_RANGE);
    }
    if (table_month_length(rec->month, table_leap(rec->year)) == 0) {
        return set_error(rec, ERR_NO_MONTH_13);  // the year is short
    }
    return set_error(rec, ERR_DAY_RANGE);  // what date_holds found beside them
}

}  // namespace zun::engine
