// A user of the installed library that includes only zun.hpp and is built
// without exceptions and without RTTI: every part of the layer links and runs.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <zun.hpp>

namespace {

int failures = 0;

// Prints and counts a failure without stopping, since this program is built without exceptions;
// main reports the total through its exit status.
void check(bool ok, const char *what) {
    if (!ok) {
        std::fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

}  // namespace

int main() {
    using namespace std::chrono;
    const zun::result<zun::date> date = zun::parse("5-540-1-1");
    check(date && *date == zun::date{5, 540, 1, 1}, "5-540-1-1 reads as cycle 5, year 540");
    // value_or is used because value() on an error would abort this build. Each fallback differs
    // from the expected value, so an error shows up as a failed check.
    check(zun::to_jdn(*date).value_or(0) == 2451934, "5-540-1-1 is JDN 2451934");
    check(zun::to_sys_days(*date).value_or(sys_days{}) == sys_days{year{2001} / 1 / 24},
          "5-540-1-1 is the sys_days of 24 January 2001");
    check(zun::to_year_month_day(*date).value_or(year_month_day{}) == year{2001} / 1 / 24,
          "5-540-1-1 is 24 January 2001");
    check(zun::from_sys_days(sys_days{year{1463} / 2 / 1}).value_or(zun::date{}) ==
              zun::date{5, 1, 1, 1},
          "1 February 1463 is 5-1-1-1");
    // from_jdn gives a plain date and not a result, so there is nothing to unwrap.
    check(zun::from_jdn(0) == zun::date{1, 582, 12, 20}, "JDN 0 is 1-582-12-20");
    check(zun::month_length(*date).value_or(0) == 30, "month 1 of year 540 has 30 days");
    check(zun::is_long_year(540) && !zun::is_long_year(1), "year 540 is long, year 1 short");
    // A default-made result counts as holding a value, so the fallback 1-1-1-1 is not taken.
    check(zun::result<zun::date>{}.value_or(zun::date{1, 1, 1, 1}) == zun::date{},
          "a result made with no argument holds a date of zeros");
    check(zun::to_string(*date) == "5-540-1-1", "5-540-1-1 writes as it reads");

    // Arithmetic through the functions after the six, and the header's own inline helpers.
    check((*date + zun::months{13}).value_or(zun::date{}) == zun::date{5, 541, 1, 1},
          "13 months after 5-540-1-1 is 5-541-1-1: year 540 is long");
    // Month 1 of year 3 has 31 days and month 2 has 30, so day 31 becomes 30 and the flag is true.
    // The operators return the date without this flag.
    check(zun::add(zun::date{5, 3, 1, 31}, zun::months{1}).value_or(zun::added{}) ==
              zun::added{{5, 3, 2, 30}, true},
          "a month after 5-3-1-31 is moved to fit, to 5-3-2-30");
    // Year 539 is short: it ends with month 12, so the day before is 12-30 and not in a month 13.
    check((*date - 1).value_or(zun::date{}) == zun::date{5, 539, 12, 30},
          "the day before 5-540-1-1 is 5-539-12-30");
    check(
        zun::years_between(zun::date{5, 1, 1, 1}, *date).value_or(zun::years{}) == zun::years{539},
        "539 whole years from 5-1-1-1 to 5-540-1-1");
    // The fallback is Sunday so that an error cannot pass for the expected Wednesday.
    check(zun::weekday(*date).value_or(Sunday) == Wednesday, "5-540-1-1 is a Wednesday");
    check(zun::last_of_year(*date).value_or(zun::date{}) == zun::date{5, 540, 13, 29},
          "year 540 ends on day 29 of month 13");

    // Month 1 of year 540 has 30 days, so day 31 is refused. The code compares equal to the
    // enumerator and also carries its number, 4.
    const std::error_code ec = zun::parse("540-1-31").error();
    check(ec == zun::errc::day_range && ec.value() == 4, "540-1-31 is refused with day_range");
    check(std::strcmp(ec.category().name(), "zun") == 0 && !ec.message().empty(),
          "the category is named zun and has messages");
    check(!std::error_code{}, "the empty code is no error");

    if (failures == 0) std::puts("zun.hpp consumer: all checks passed");
    return failures == 0 ? 0 : 1;
}
