// Cost of the six functions, measured as a host calls them through the public
// interface, beside what the same work costs in std::chrono (the floor of
// turning a day number into a calendar date and back), the same calls through
// zun.hpp, and the month-by-month walk as the rules describe it (the
// baseline, kept as a short regression guard).
//
// Every loop reads its inputs from an array: SPREAD inputs drawn at random
// over many cycles ("random"), so that no branch predictor learns them, or
// one input read over and over ("first", "middle" and "last" day of a cycle).
// Both kinds run the same code; only the array and its mask differ. bench/ratios
// turns the times into the ratios that the project's goals are stated in.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "walk_baseline.hpp"
#include "zun.h"
#include "zun.hpp"

namespace {

// The cycle that a date text without a cycle falls into; its days are the
// fixed inputs. The bounds come from zun.h, as any host takes them.
constexpr std::int32_t SAMPLE_CYCLE = ZUN_DEFAULT_CYCLE;
constexpr std::int32_t CYCLE_DAYS = ZUN_CYCLE_DAYS;

// The random inputs: this many, read in order and wrapped by a mask. Many
// more than a branch predictor can learn as a sequence; 2 MB of records,
// which the loops read in order (the hardware prefetches them).
constexpr std::size_t SPREAD = std::size_t{1} << 16;
static_assert((SPREAD & (SPREAD - 1)) == 0, "the index wraps by a mask");

// One input: the date, its JDN and its text.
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

bool same_date(const zdate &a, const zdate &b) {
    return a.cycle == b.cycle && a.year == b.year && a.month == b.month && a.day == b.day &&
           a.valid == b.valid && a.error == b.error && a.day_of_cycle == b.day_of_cycle &&
           a.jdn == b.jdn;
}

// The library and the baseline must agree on every checked sample, or the
// benchmark would compare different work.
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

// The inputs of every loop, made once.
struct Inputs {
    Sample first, middle, last;        // days of cycle SAMPLE_CYCLE
    std::vector<Sample> spread;        // any JDN that zdate_to_jdn yields
    std::vector<Sample> ce_spread;     // those that have a Gregorian date
    std::vector<std::int32_t> chrono;  // days since 1970-01-01, years 1 to 9999
};

Inputs make_inputs() {
    Inputs in;
    zdate start{};
    start.cycle = SAMPLE_CYCLE;
    start.year = 1;
    start.month = 1;
    start.day = 1;
    const std::int32_t first_jdn = zdate_to_jdn(&start);
    in.first = sample_of_jdn(first_jdn);
    in.middle = sample_of_jdn(first_jdn + CYCLE_DAYS / 2);
    in.last = sample_of_jdn(first_jdn + CYCLE_DAYS - 1);

    std::mt19937 random(20890);  // fixed seed: the same inputs on every run
    std::uniform_int_distribution<std::int32_t> any_jdn(ZUN_MIN_JDN, ZUN_MAX_JDN);
    std::uniform_int_distribution<std::int32_t> ce_jdn(ZUN_FIRST_CE_JDN, ZUN_MAX_JDN);
    for (std::size_t i = 0; i < SPREAD; ++i) {
        in.spread.push_back(sample_of_jdn(any_jdn(random)));
        in.ce_spread.push_back(sample_of_jdn(ce_jdn(random)));
    }
    // std::chrono covers years -32767 to 32767: a spread over years 1 to 9999.
    using namespace std::chrono;
    const auto day_from = sys_days{year{1} / January / 1}.time_since_epoch().count();
    const auto day_to = sys_days{year{9999} / December / 31}.time_since_epoch().count();
    std::uniform_int_distribution<std::int32_t> any_day(static_cast<std::int32_t>(day_from),
                                                        static_cast<std::int32_t>(day_to));
    for (std::size_t i = 0; i < SPREAD; ++i) in.chrono.push_back(any_day(random));

    check_against_baseline(in.first);
    check_against_baseline(in.middle);
    check_against_baseline(in.last);
    for (std::size_t i = 0; i < SPREAD; i += SPREAD / 16) check_against_baseline(in.spread[i]);
    return in;
}

const Inputs &inputs() {
    static const Inputs in = make_inputs();
    return in;
}

// Which inputs a loop reads: the random spread, or one fixed day.
enum class Input { random, first, middle, last };

// An array of inputs and the mask that wraps the index over it: the whole
// spread, or one element.
template <typename T>
struct Source {
    const T *items;
    std::size_t mask;
    const T &operator[](std::size_t i) const { return items[i & mask]; }
};

// The samples of an input: the spread (or, for the Gregorian conversion, the
// days that have a Gregorian date), or one day.
Source<Sample> samples(Input input, bool ce = false) {
    const Inputs &in = inputs();
    switch (input) {
        case Input::random:
            return {ce ? in.ce_spread.data() : in.spread.data(), SPREAD - 1};
        case Input::first:
            return {&in.first, 0};
        case Input::middle:
            return {&in.middle, 0};
        case Input::last:
            break;
    }
    return {&in.last, 0};
}

// The timed loop: each iteration takes the next input and does the work. The
// inputs are SPREAD samples in the form `make` gives them, made once per
// benchmark, before the loop: for a fixed input, SPREAD copies of it, so
// that random and fixed inputs are read from memory alike and differ only in
// their values (one element read over and over could share the low bits of
// its address with the record on the stack, which makes the processor wait
// for stores it need not wait for).
template <typename Make, typename Work>
void run(benchmark::State &state, Source<Sample> from, Make make, Work work) {
    using T = decltype(make(from[0]));
    std::vector<T> items;
    for (std::size_t i = 0; i < SPREAD; ++i) items.push_back(make(from[i]));
    const Source<T> s{items.data(), SPREAD - 1};
    std::size_t i = 0;
    for (auto _ : state) {
        work(s[i++]);
    }
}

// The forms of a sample that the loops take: its JDN, its date as four
// numbers (as a host holds a date), its year, its text.
std::int32_t jdn_of(const Sample &s) { return s.jdn; }
zun::date date_of(const Sample &s) { return {s.date.cycle, s.date.year, s.date.month, s.date.day}; }
std::int32_t year_of(const Sample &s) { return s.date.year; }
const char *text_of(const Sample &s) { return s.text.c_str(); }
std::string_view view_of(const Sample &s) { return s.text; }

// A record holding the date, the other fields 0, as a host fills it.
zdate record_of(const zun::date &d) {
    zdate rec{};
    rec.cycle = d.cycle;
    rec.year = d.year;
    rec.month = d.month;
    rec.day = d.day;
    return rec;
}

// ---------------------------------------------------------------------------
// The six functions. The record is handed over through DoNotOptimize before
// and after the call, so that its fields count as read and written by
// someone the compiler cannot see.

void BM_jdn_to_zdate(benchmark::State &state, Input input) {
    run(state, samples(input), jdn_of, [](std::int32_t jdn) {
        zdate rec{};
        rec.jdn = jdn;
        benchmark::DoNotOptimize(rec);
        benchmark::DoNotOptimize(jdn_to_zdate(&rec));
        benchmark::DoNotOptimize(rec);
    });
}

void BM_zdate_to_jdn(benchmark::State &state, Input input) {
    run(state, samples(input), date_of, [](const zun::date &d) {
        zdate rec = record_of(d);
        benchmark::DoNotOptimize(rec);
        benchmark::DoNotOptimize(zdate_to_jdn(&rec));
        benchmark::DoNotOptimize(rec);
    });
}

void BM_zdate_to_ce_date(benchmark::State &state, Input input) {
    run(state, samples(input, true), date_of, [](const zun::date &d) {
        zdate rec = record_of(d);
        std::int32_t y = 0, m = 0, dd = 0;
        benchmark::DoNotOptimize(rec);
        benchmark::DoNotOptimize(zdate_to_ce_date(&rec, &y, &m, &dd));
        benchmark::DoNotOptimize(rec);
        benchmark::DoNotOptimize(y);
        benchmark::DoNotOptimize(m);
        benchmark::DoNotOptimize(dd);
    });
}

void BM_zdate_str_to_zdate(benchmark::State &state, Input input) {
    run(state, samples(input), text_of, [](const char *text) {
        zdate rec;
        benchmark::DoNotOptimize(zdate_str_to_zdate(text, &rec));
        benchmark::DoNotOptimize(rec);
    });
}

void BM_zmonth_length(benchmark::State &state, Input input) {
    run(state, samples(input), date_of, [](const zun::date &d) {
        zdate rec = record_of(d);
        benchmark::DoNotOptimize(rec);
        benchmark::DoNotOptimize(zmonth_length(&rec));
        benchmark::DoNotOptimize(rec);
    });
}

void BM_is_long_zun_year(benchmark::State &state, Input input) {
    run(state, samples(input), year_of,
        [](std::int32_t year) { benchmark::DoNotOptimize(is_long_zun_year(year)); });
}

// ---------------------------------------------------------------------------
// The floor: a day count to year, month and day, and back, in std::chrono,
// over as many random days of years 1 to 9999.

Source<Sample> chrono_days() {
    static const std::vector<Sample> days = [] {
        std::vector<Sample> out;
        for (const std::int32_t n : inputs().chrono) out.push_back({zdate{}, n, {}});
        return out;
    }();
    return {days.data(), SPREAD - 1};
}

void BM_chrono_ymd_from_sys_days(benchmark::State &state) {
    using namespace std::chrono;
    run(state, chrono_days(), jdn_of, [](std::int32_t n) {
        benchmark::DoNotOptimize(n);  // inline code: the day counts as read from memory
        const year_month_day ymd{sys_days{days{n}}};
        benchmark::DoNotOptimize(ymd);
    });
}

void BM_chrono_sys_days_from_ymd(benchmark::State &state) {
    using namespace std::chrono;
    run(
        state, chrono_days(), [](const Sample &s) { return year_month_day{sys_days{days{s.jdn}}}; },
        [](year_month_day ymd) {
            benchmark::DoNotOptimize(ymd);
            const sys_days day{ymd};
            benchmark::DoNotOptimize(day);
        });
}

// ---------------------------------------------------------------------------
// A dependent chain: each round trip day -> date -> day starts from the day
// the one before gave back, moved on by a large stride and wrapped into the
// range, so that the calls cannot overlap and the dates fall anywhere.
// chrono's chain does the same steps over its own range.

// The next day of a chain over [low, low + width): day + stride, wrapped.
constexpr std::int64_t step(std::int64_t day, std::int64_t stride, std::int64_t low,
                            std::int64_t width) {
    const std::int64_t next = day + stride;
    return next - (next >= low + width ? width : 0);
}

void BM_chain_zun(benchmark::State &state) {
    constexpr std::int64_t LOW = ZUN_MIN_JDN;
    constexpr std::int64_t WIDTH = std::int64_t{ZUN_MAX_JDN} - ZUN_MIN_JDN + 1;
    constexpr std::int64_t STRIDE = 987654323;  // odd and far from a multiple of a cycle
    std::int64_t jdn = inputs().middle.jdn;
    for (auto _ : state) {
        zdate rec{};
        rec.jdn = static_cast<std::int32_t>(jdn);
        jdn_to_zdate(&rec);
        const std::int32_t back = zdate_to_jdn(&rec);
        jdn = step(back, STRIDE, LOW, WIDTH);
    }
    benchmark::DoNotOptimize(jdn);
}

void BM_chain_chrono(benchmark::State &state) {
    using namespace std::chrono;
    const std::int64_t low = sys_days{year{1} / January / 1}.time_since_epoch().count();
    const std::int64_t width =
        sys_days{year{9999} / December / 31}.time_since_epoch().count() - low + 1;
    constexpr std::int64_t STRIDE = 1000003;
    std::int64_t day = inputs().chrono[0];
    for (auto _ : state) {
        const year_month_day ymd{sys_days{days{day}}};
        const sys_days back{ymd};
        day = step(back.time_since_epoch().count(), STRIDE, low, width);
    }
    benchmark::DoNotOptimize(day);
}

// ---------------------------------------------------------------------------
// zun.hpp: each call beside the C call it wraps, made as a C host makes it:
// the record filled from the same input, the call, and the outcome judged by
// valid and taken (the value, or the error code), as the wrapper does.

void BM_hpp_from_jdn(benchmark::State &state) {
    run(state, samples(Input::random), jdn_of,
        [](std::int32_t jdn) { benchmark::DoNotOptimize(zun::from_jdn(jdn)); });
}
void BM_c_from_jdn(benchmark::State &state) {
    run(state, samples(Input::random), jdn_of, [](std::int32_t jdn) {
        zdate rec{};
        rec.jdn = jdn;
        jdn_to_zdate(&rec);
        benchmark::DoNotOptimize(zun::date{rec.cycle, rec.year, rec.month, rec.day});
    });
}

void BM_hpp_to_jdn(benchmark::State &state) {
    run(state, samples(Input::random), date_of,
        [](const zun::date &d) { benchmark::DoNotOptimize(zun::to_jdn(d)); });
}
void BM_c_to_jdn(benchmark::State &state) {
    run(state, samples(Input::random), date_of, [](const zun::date &d) {
        zdate rec = record_of(d);
        zdate_to_jdn(&rec);
        benchmark::DoNotOptimize(rec.valid != 0 ? rec.jdn : rec.error);
    });
}

void BM_hpp_to_year_month_day(benchmark::State &state) {
    run(state, samples(Input::random, true), date_of,
        [](const zun::date &d) { benchmark::DoNotOptimize(zun::to_year_month_day(d)); });
}
void BM_c_to_year_month_day(benchmark::State &state) {
    run(state, samples(Input::random, true), date_of, [](const zun::date &d) {
        zdate rec = record_of(d);
        std::int32_t y = 0, m = 0, dd = 0;
        const bool ok = zdate_to_ce_date(&rec, &y, &m, &dd) != 0;
        benchmark::DoNotOptimize(ok ? y : rec.error);
        benchmark::DoNotOptimize(m);
        benchmark::DoNotOptimize(dd);
    });
}

void BM_hpp_parse(benchmark::State &state) {
    run(state, samples(Input::random), view_of,
        [](std::string_view text) { benchmark::DoNotOptimize(zun::parse(text)); });
}
void BM_c_parse(benchmark::State &state) {
    run(state, samples(Input::random), text_of, [](const char *text) {
        zdate rec;
        zdate_str_to_zdate(text, &rec);
        benchmark::DoNotOptimize(rec.valid != 0 ? rec.cycle : rec.error);
        benchmark::DoNotOptimize(zun::date{0, rec.year, rec.month, rec.day});
    });
}

void BM_hpp_month_length(benchmark::State &state) {
    run(state, samples(Input::random), date_of,
        [](const zun::date &d) { benchmark::DoNotOptimize(zun::month_length(d)); });
}
void BM_c_month_length(benchmark::State &state) {
    run(state, samples(Input::random), date_of, [](const zun::date &d) {
        zdate rec = record_of(d);
        const std::int32_t length = zmonth_length(&rec);
        benchmark::DoNotOptimize(length != 0 ? length : rec.error);
    });
}

void BM_hpp_is_long_year(benchmark::State &state) {
    run(state, samples(Input::random), year_of,
        [](std::int32_t year) { benchmark::DoNotOptimize(zun::is_long_year(year)); });
}
void BM_c_is_long_year(benchmark::State &state) {
    run(state, samples(Input::random), year_of,
        [](std::int32_t year) { benchmark::DoNotOptimize(is_long_zun_year(year) != 0); });
}

// ---------------------------------------------------------------------------
// The month-by-month walk on the last day of a cycle: 0.4 ms a call, so a
// few calls suffice.

void BM_baseline_zdate_to_jdn(benchmark::State &state, Input input) {
    run(state, samples(input), date_of, [](const zun::date &d) {
        zdate rec = record_of(d);
        benchmark::DoNotOptimize(rec);
        benchmark::DoNotOptimize(zun_bench::walk_zdate_to_jdn(&rec));
    });
}

void BM_baseline_jdn_to_zdate(benchmark::State &state, Input input) {
    run(state, samples(input), jdn_of, [](std::int32_t jdn) {
        zdate rec{};
        rec.jdn = jdn;
        benchmark::DoNotOptimize(rec);
        benchmark::DoNotOptimize(zun_bench::walk_jdn_to_zdate(&rec));
    });
}

}  // namespace

// Every function on random inputs and on the first, middle and last day of a cycle.
#define ZUN_BENCH_INPUTS(function)                      \
    BENCHMARK_CAPTURE(function, random, Input::random); \
    BENCHMARK_CAPTURE(function, first, Input::first);   \
    BENCHMARK_CAPTURE(function, middle, Input::middle); \
    BENCHMARK_CAPTURE(function, last, Input::last)

ZUN_BENCH_INPUTS(BM_jdn_to_zdate);
ZUN_BENCH_INPUTS(BM_zdate_to_jdn);
ZUN_BENCH_INPUTS(BM_zdate_to_ce_date);
ZUN_BENCH_INPUTS(BM_zdate_str_to_zdate);
ZUN_BENCH_INPUTS(BM_zmonth_length);
ZUN_BENCH_INPUTS(BM_is_long_zun_year);
BENCHMARK(BM_chrono_ymd_from_sys_days)->Name("BM_chrono_ymd_from_sys_days/random");
BENCHMARK(BM_chrono_sys_days_from_ymd)->Name("BM_chrono_sys_days_from_ymd/random");
BENCHMARK(BM_chain_zun)->Name("BM_chain/zun");
BENCHMARK(BM_chain_chrono)->Name("BM_chain/chrono");
// zun.hpp's calls and the C calls they wrap, made as a C host makes them.
#define ZUN_BENCH_HPP(call)                                    \
    BENCHMARK(BM_hpp_##call)->Name("BM_hpp/" #call "/random"); \
    BENCHMARK(BM_c_##call)->Name("BM_c/" #call "/random")
ZUN_BENCH_HPP(from_jdn);
ZUN_BENCH_HPP(to_jdn);
ZUN_BENCH_HPP(to_year_month_day);
ZUN_BENCH_HPP(parse);
ZUN_BENCH_HPP(month_length);
ZUN_BENCH_HPP(is_long_year);
BENCHMARK_CAPTURE(BM_baseline_zdate_to_jdn, last, Input::last)->MinTime(0.02);
BENCHMARK_CAPTURE(BM_baseline_jdn_to_zdate, last, Input::last)->MinTime(0.02);

BENCHMARK_MAIN();
