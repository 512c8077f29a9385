// The formatter of zun_format.h beside the C library's strftime, on the same
// dates: the random dates that have a Gregorian date (inputs.hpp's spread for
// zdate_to_ce_date). zun_format gets the record as a host holds it (cycle,
// year, month, day) and does all its own work: it checks the date, finds its
// JDN and weekday and, for %i, its Gregorian date. strftime gets a struct tm
// filled before the loop from the same day's Gregorian date (year, month, day
// of the month, weekday; the other fields 0), in the "C" locale, so it only
// writes. Both write into a buffer of 64 bytes.
//
//   '%A %-d %B %Y'   against strftime("%A %e %B %Y"): a weekday's name, an
//                    unpadded day, a month's name and a year
//   '%i'             against strftime("%F"): the ISO date
#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>

#include "inputs.hpp"
#include "zun.h"
#include "zun_format.h"

namespace {

using zun_bench::Input;
using zun_bench::run;
using zun_bench::Sample;
using zun_bench::samples;

// One date in both forms.
struct Day {
    zdate rec;   // cycle, year, month and day; the other fields 0
    std::tm tm;  // the same day's Gregorian date
};

Day day_of(const Sample &s) {
    Day d{};
    d.rec.cycle = s.date.cycle;
    d.rec.year = s.date.year;
    d.rec.month = s.date.month;
    d.rec.day = s.date.day;
    zdate copy = s.date;
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    zdate_to_ce_date(&copy, &year, &month, &day);
    d.tm.tm_year = year - 1900;
    d.tm.tm_mon = month - 1;
    d.tm.tm_mday = day;
    d.tm.tm_wday = zun_weekday(s.jdn) % 7;  // ISO 7, Sunday, is 0
    return d;
}

void BM_format(benchmark::State &state, const char *pattern) {
    run(state, samples(Input::random, true), day_of, [pattern](const Day &d) {
        char out[64];
        benchmark::DoNotOptimize(zun_format(out, sizeof out, pattern, &d.rec));
        benchmark::DoNotOptimize(out);
    });
}

void BM_strftime(benchmark::State &state, const char *pattern) {
    run(state, samples(Input::random, true), day_of, [pattern](const Day &d) {
        char out[64];
        benchmark::DoNotOptimize(std::strftime(out, sizeof out, pattern, &d.tm));
        benchmark::DoNotOptimize(out);
    });
}

}  // namespace

BENCHMARK_CAPTURE(BM_format, names, "%A %-d %B %Y")->Name("BM_format/names/random");
BENCHMARK_CAPTURE(BM_strftime, names, "%A %e %B %Y")->Name("BM_strftime/names/random");
BENCHMARK_CAPTURE(BM_format, iso, "%i")->Name("BM_format/iso/random");
BENCHMARK_CAPTURE(BM_strftime, iso, "%F")->Name("BM_strftime/iso/random");
