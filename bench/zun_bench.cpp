// Cost of the conversions of the library, measured as a host calls them
// through the public interface: on the first day, the middle day and the last
// day of a cycle, and on a random spread of dates. Beside them the
// month-by-month walk as the rules describe it (the baseline) and
// std::chrono's year_month_day from sys_days (the floor of what turning a day
// number into a calendar date costs).
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "walk_baseline.hpp"
#include "zun.h"

namespace {

// The cycle that a date text without a cycle falls into; its days are the
// fixed samples. The bounds come from zun.h, as any host takes them.
constexpr std::int32_t SAMPLE_CYCLE = ZUN_DEFAULT_CYCLE;
constexpr std::int32_t CYCLE_DAYS = ZUN_CYCLE_DAYS;

// The random spread: this many dates, cycled through in order, so each
// iteration meets another year and month.
constexpr std::size_t SPREAD = 4096;
static_assert((SPREAD & (SPREAD - 1)) == 0, "the index wraps by a mask");

// One sample: the date, its JDN and its text.
struct Sample {
    zdate date;
    std::int32_t jdn;
    std::string text;
};

// The date of a JDN by the library; the samples are checked against the
// baseline below, so a fault in the library cannot hide in them.
Sample sample_of_jdn(std::int32_t jdn) {
    Sample s{};
    s.date.jdn = jdn;
    jdn_to_zdate(&s.date);
    s.jdn = jdn;
    char text[64];
    std::snprintf(text, sizeof text, "%ld-%ld-%ld-%ld", static_cast<long>(s.date.cycle),
                  static_cast<long>(s.date.year), static_cast<long>(s.date.month),
                  static_cast<long>(s.date.day));
    s.text = text;
    return s;
}

struct Samples {
    Sample first, middle, last;
    std::vector<Sample> spread;
    std::vector<std::int32_t> chrono_days;  // days since 1970-01-01 for std::chrono
};

bool same_date(const zdate &a, const zdate &b) {
    return a.cycle == b.cycle && a.year == b.year && a.month == b.month && a.day == b.day &&
           a.valid == b.valid && a.error == b.error && a.day_of_cycle == b.day_of_cycle &&
           a.jdn == b.jdn;
}

// The library and the baseline must agree on every sample, or the benchmark
// would compare different work.
void check_against_baseline(const Sample &s) {
    zdate lib = s.date, walk = s.date;
    const std::int32_t lib_jdn = zdate_to_jdn(&lib);
    const std::int32_t walk_jdn = zun_bench::walk_zdate_to_jdn(&walk);
    zdate lib_back{}, walk_back{};
    lib_back.jdn = walk_back.jdn = s.jdn;
    const std::int32_t lib_len = jdn_to_zdate(&lib_back);
    const std::int32_t walk_len = zun_bench::walk_jdn_to_zdate(&walk_back);
    zdate parsed{};
    const std::int32_t parsed_ok = zdate_str_to_zdate(s.text.c_str(), &parsed);
    if (lib_jdn != s.jdn || walk_jdn != s.jdn || !same_date(lib, walk) || lib_len != walk_len ||
        !same_date(lib_back, walk_back) || parsed_ok != 1 || parsed.year != s.date.year ||
        parsed.month != s.date.month || parsed.day != s.date.day) {
        std::fprintf(stderr, "library and baseline disagree on JDN %ld (%s)\n",
                     static_cast<long>(s.jdn), s.text.c_str());
        std::exit(EXIT_FAILURE);
    }
}

Samples make_samples() {
    Samples out;
    const std::int32_t first_jdn = [] {
        zdate d{};
        d.cycle = SAMPLE_CYCLE;
        d.year = 1;
        d.month = 1;
        d.day = 1;
        return zdate_to_jdn(&d);
    }();
    out.first = sample_of_jdn(first_jdn);
    out.middle = sample_of_jdn(first_jdn + CYCLE_DAYS / 2);
    out.last = sample_of_jdn(first_jdn + CYCLE_DAYS - 1);

    // Every JDN that zdate_to_jdn can yield, cycles -3300 to 3300, equally likely.
    std::mt19937 random(20890);  // fixed seed: the same spread on every run
    std::uniform_int_distribution<std::int32_t> any_jdn(ZUN_MIN_JDN, ZUN_MAX_JDN);
    for (std::size_t i = 0; i < SPREAD; ++i) out.spread.push_back(sample_of_jdn(any_jdn(random)));

    // std::chrono covers years -32767 to 32767: a spread over years 1 to 9999.
    using namespace std::chrono;
    const auto day_from = sys_days{year{1} / January / 1}.time_since_epoch().count();
    const auto day_to = sys_days{year{9999} / December / 31}.time_since_epoch().count();
    std::uniform_int_distribution<std::int32_t> any_day(static_cast<std::int32_t>(day_from),
                                                        static_cast<std::int32_t>(day_to));
    for (std::size_t i = 0; i < SPREAD; ++i) out.chrono_days.push_back(any_day(random));

    check_against_baseline(out.first);
    check_against_baseline(out.middle);
    check_against_baseline(out.last);
    for (std::size_t i = 0; i < SPREAD; i += SPREAD / 16) check_against_baseline(out.spread[i]);
    return out;
}

const Samples &samples() {
    static const Samples s = make_samples();
    return s;
}

enum class Where { first, middle, last };

const Sample &sample(Where where) {
    switch (where) {
        case Where::first:
            return samples().first;
        case Where::middle:
            return samples().middle;
        case Where::last:
            break;
    }
    return samples().last;
}

// The calls of the date-to-day direction, and of the day-to-date direction.
// The record is handed over through DoNotOptimize each time, so its fields
// count as read and written by someone the compiler cannot see.
template <std::int32_t (*to_jdn)(zdate *)>
void date_to_jdn(benchmark::State &state, Where where) {
    zdate rec = sample(where).date;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rec);
        benchmark::DoNotOptimize(to_jdn(&rec));
    }
}

template <std::int32_t (*to_jdn)(zdate *)>
void date_to_jdn_spread(benchmark::State &state) {
    const std::vector<Sample> &spread = samples().spread;
    std::size_t i = 0;
    for (auto _ : state) {
        zdate rec = spread[i].date;
        i = (i + 1) & (SPREAD - 1);
        benchmark::DoNotOptimize(rec);
        benchmark::DoNotOptimize(to_jdn(&rec));
        benchmark::DoNotOptimize(rec);
    }
}

template <std::int32_t (*to_date)(zdate *)>
void jdn_to_date(benchmark::State &state, Where where) {
    zdate rec{};
    rec.jdn = sample(where).jdn;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rec);
        benchmark::DoNotOptimize(to_date(&rec));
    }
}

template <std::int32_t (*to_date)(zdate *)>
void jdn_to_date_spread(benchmark::State &state) {
    const std::vector<Sample> &spread = samples().spread;
    std::size_t i = 0;
    for (auto _ : state) {
        zdate rec{};
        rec.jdn = spread[i].jdn;
        i = (i + 1) & (SPREAD - 1);
        benchmark::DoNotOptimize(rec);
        benchmark::DoNotOptimize(to_date(&rec));
        benchmark::DoNotOptimize(rec);
    }
}

void BM_zdate_to_jdn(benchmark::State &state, Where where) {
    date_to_jdn<zdate_to_jdn>(state, where);
}
void BM_zdate_to_jdn_random(benchmark::State &state) { date_to_jdn_spread<zdate_to_jdn>(state); }
void BM_jdn_to_zdate(benchmark::State &state, Where where) {
    jdn_to_date<jdn_to_zdate>(state, where);
}
void BM_jdn_to_zdate_random(benchmark::State &state) { jdn_to_date_spread<jdn_to_zdate>(state); }

void BM_zdate_to_ce_date(benchmark::State &state, Where where) {
    zdate rec = sample(where).date;
    std::int32_t y = 0, m = 0, d = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rec);
        benchmark::DoNotOptimize(zdate_to_ce_date(&rec, &y, &m, &d));
        benchmark::DoNotOptimize(y);
        benchmark::DoNotOptimize(m);
        benchmark::DoNotOptimize(d);
    }
}

void BM_zdate_to_ce_date_random(benchmark::State &state) {
    const std::vector<Sample> &spread = samples().spread;
    std::size_t i = 0;
    std::int32_t y = 0, m = 0, d = 0;
    for (auto _ : state) {
        zdate rec = spread[i].date;
        i = (i + 1) & (SPREAD - 1);
        benchmark::DoNotOptimize(rec);
        benchmark::DoNotOptimize(zdate_to_ce_date(&rec, &y, &m, &d));
        benchmark::DoNotOptimize(y);
        benchmark::DoNotOptimize(m);
        benchmark::DoNotOptimize(d);
    }
}

void BM_zdate_str_to_zdate(benchmark::State &state, Where where) {
    const char *text = sample(where).text.c_str();
    zdate rec{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(text);
        benchmark::DoNotOptimize(zdate_str_to_zdate(text, &rec));
        benchmark::DoNotOptimize(rec);
    }
}

void BM_zdate_str_to_zdate_random(benchmark::State &state) {
    const std::vector<Sample> &spread = samples().spread;
    std::size_t i = 0;
    zdate rec{};
    for (auto _ : state) {
        const char *text = spread[i].text.c_str();
        i = (i + 1) & (SPREAD - 1);
        benchmark::DoNotOptimize(text);
        benchmark::DoNotOptimize(zdate_str_to_zdate(text, &rec));
        benchmark::DoNotOptimize(rec);
    }
}

void BM_baseline_zdate_to_jdn(benchmark::State &state, Where where) {
    date_to_jdn<zun_bench::walk_zdate_to_jdn>(state, where);
}
void BM_baseline_jdn_to_zdate(benchmark::State &state, Where where) {
    jdn_to_date<zun_bench::walk_jdn_to_zdate>(state, where);
}

// The floor: a day count to year, month and day, and back, in std::chrono.
void BM_chrono_ymd_from_sys_days_random(benchmark::State &state) {
    using namespace std::chrono;
    const std::vector<std::int32_t> &spread = samples().chrono_days;
    std::size_t i = 0;
    for (auto _ : state) {
        std::int32_t n = spread[i];
        i = (i + 1) & (SPREAD - 1);
        benchmark::DoNotOptimize(n);
        const year_month_day ymd{sys_days{days{n}}};
        benchmark::DoNotOptimize(ymd);
    }
}

void BM_chrono_sys_days_from_ymd_random(benchmark::State &state) {
    using namespace std::chrono;
    std::vector<year_month_day> dates;
    for (const std::int32_t n : samples().chrono_days) dates.emplace_back(sys_days{days{n}});
    std::size_t i = 0;
    for (auto _ : state) {
        year_month_day ymd = dates[i];
        i = (i + 1) & (SPREAD - 1);
        benchmark::DoNotOptimize(ymd);
        const sys_days day{ymd};
        benchmark::DoNotOptimize(day);
    }
}

}  // namespace

BENCHMARK_CAPTURE(BM_zdate_to_jdn, first, Where::first);
BENCHMARK_CAPTURE(BM_zdate_to_jdn, middle, Where::middle);
BENCHMARK_CAPTURE(BM_zdate_to_jdn, last, Where::last);
BENCHMARK(BM_zdate_to_jdn_random);
BENCHMARK_CAPTURE(BM_jdn_to_zdate, first, Where::first);
BENCHMARK_CAPTURE(BM_jdn_to_zdate, middle, Where::middle);
BENCHMARK_CAPTURE(BM_jdn_to_zdate, last, Where::last);
BENCHMARK(BM_jdn_to_zdate_random);
BENCHMARK_CAPTURE(BM_zdate_to_ce_date, first, Where::first);
BENCHMARK_CAPTURE(BM_zdate_to_ce_date, middle, Where::middle);
BENCHMARK_CAPTURE(BM_zdate_to_ce_date, last, Where::last);
BENCHMARK(BM_zdate_to_ce_date_random);
BENCHMARK_CAPTURE(BM_zdate_str_to_zdate, first, Where::first);
BENCHMARK_CAPTURE(BM_zdate_str_to_zdate, middle, Where::middle);
BENCHMARK_CAPTURE(BM_zdate_str_to_zdate, last, Where::last);
BENCHMARK(BM_zdate_str_to_zdate_random);
BENCHMARK_CAPTURE(BM_baseline_zdate_to_jdn, first, Where::first);
BENCHMARK_CAPTURE(BM_baseline_zdate_to_jdn, middle, Where::middle);
BENCHMARK_CAPTURE(BM_baseline_zdate_to_jdn, last, Where::last);
BENCHMARK_CAPTURE(BM_baseline_jdn_to_zdate, first, Where::first);
BENCHMARK_CAPTURE(BM_baseline_jdn_to_zdate, middle, Where::middle);
BENCHMARK_CAPTURE(BM_baseline_jdn_to_zdate, last, Where::last);
BENCHMARK(BM_chrono_ymd_from_sys_days_random);
BENCHMARK(BM_chrono_sys_days_from_ymd_random);

BENCHMARK_MAIN();
