// Cost of the calendar arithmetic, measured as a host calls it through the
// public interface, on the same random dates as the conversions it rests on
// (bench/ratios sets each beside jdn_to_zdate and zdate_to_jdn): days, months
// and years added, and the whole months and years between two dates.
//
// An addition's random inputs are the spread's dates, each with a count drawn
// at random up to half the cycles' span in its unit, taken in the direction
// that stays within cycles -3300 to 3300; its fixed input is the middle day
// of cycle 5 moved by one. A span's random inputs are pairs of the spread's
// dates; its fixed input runs from the middle to the last day of cycle 5.
// Far and near: the same random dates moved by 10^8 months and by one, in
// the direction that 10^8 months allows, so that only the count differs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "inputs.hpp"
#include "rules.hpp"  // CYCLE_MONTHS
#include "zun.h"
#include "zun.hpp"

namespace {

using zun_bench::date_of;
using zun_bench::Input;
using zun_bench::inputs;
using zun_bench::record_of;
using zun_bench::run;
using zun_bench::Source;
using zun_bench::SPREAD;

// A date and the count added to it.
struct Move {
    zun::date date;
    std::int32_t count;
};

// Two dates, from and to.
struct Span {
    zun::date from, to;
};

using add_function = std::int32_t (*)(zdate *, std::int32_t);

// The units a count is in, their functions, and half the span of the cycles
// -3300 to 3300 in each: from any date, a count of at most that size stays
// within the cycles one way or the other.
enum Unit { DAYS, MONTHS, YEARS, UNITS };
constexpr add_function ADD[UNITS] = {zdate_add_days, zdate_add_months, zdate_add_years};
constexpr std::int64_t CYCLES = 2 * std::int64_t{ZUN_MAX_CYCLE} + 1;
constexpr std::int32_t HALF_SPAN[UNITS] = {
    static_cast<std::int32_t>((std::int64_t{ZUN_MAX_JDN} - ZUN_MIN_JDN + 1) / 2),
    static_cast<std::int32_t>(CYCLES *zun::engine::CYCLE_MONTHS / 2),
    static_cast<std::int32_t>(CYCLES *ZUN_CYCLE_YEARS / 2)};

constexpr std::int32_t FAR_MONTHS = 100000000;  // some 4787 cycles of months

// Whether the library moves the date by count (the inputs are made so that it
// always does; a loop over refusals would measure another path).
bool moves(add_function add, const zun::date &date, std::int32_t count) {
    zdate rec = record_of(date);
    return add(&rec, count) != 0;
}

[[noreturn]] void fail(const char *what) {
    std::fprintf(stderr, "arithmetic inputs: %s\n", what);
    std::exit(EXIT_FAILURE);
}

// The inputs of every loop of this file, made once.
struct ArithmeticInputs {
    std::vector<Move> random[UNITS], fixed[UNITS];
    std::vector<Move> far, near;  // months
    std::vector<Span> random_spans, fixed_spans;
};

ArithmeticInputs make_arithmetic_inputs() {
    const zun_bench::Inputs &in = inputs();
    ArithmeticInputs a;
    std::mt19937 random(1689);  // fixed seed: the same inputs on every run
    for (int unit = DAYS; unit < UNITS; ++unit) {
        std::uniform_int_distribution<std::int32_t> any_count(-HALF_SPAN[unit], HALF_SPAN[unit]);
        for (std::size_t i = 0; i < SPREAD; ++i) {
            const zun::date date = date_of(in.spread[i]);
            std::int32_t count = any_count(random);
            if (!moves(ADD[unit], date, count)) count = -count;
            if (!moves(ADD[unit], date, count)) fail("a count leaves the cycles both ways");
            a.random[unit].push_back({date, count});
        }
        a.fixed[unit].assign(SPREAD, Move{date_of(in.middle), 1});
        if (!moves(ADD[unit], date_of(in.middle), 1)) fail("the fixed input is refused");
    }
    // Dates from which 10^8 months stay within the cycles one way or the other.
    std::uniform_int_distribution<std::int32_t> any_jdn(ZUN_MIN_JDN, ZUN_MAX_JDN);
    while (a.far.size() < SPREAD) {
        const zun::date date = date_of(zun_bench::sample_of_jdn(any_jdn(random)));
        for (const std::int32_t sign : {1, -1}) {
            if (moves(zdate_add_months, date, sign * FAR_MONTHS)) {
                a.far.push_back({date, sign * FAR_MONTHS});
                a.near.push_back({date, sign});
                break;
            }
        }
    }
    for (std::size_t i = 0; i < SPREAD; ++i) {
        a.random_spans.push_back({date_of(in.spread[i]), date_of(in.spread[i ^ (SPREAD / 2)])});
    }
    a.fixed_spans.assign(SPREAD, Span{date_of(in.middle), date_of(in.last)});
    return a;
}

const ArithmeticInputs &arithmetic_inputs() {
    static const ArithmeticInputs a = make_arithmetic_inputs();
    return a;
}

template <typename T>
Source<T> source(const std::vector<T> &items) {
    return {items.data(), SPREAD - 1};
}

Source<Move> moves_of(Unit unit, Input input) {
    const ArithmeticInputs &a = arithmetic_inputs();
    return source(input == Input::random ? a.random[unit] : a.fixed[unit]);
}

Source<Span> spans_of(Input input) {
    const ArithmeticInputs &a = arithmetic_inputs();
    return source(input == Input::random ? a.random_spans : a.fixed_spans);
}

template <typename T>
T same(const T &item) {
    return item;
}

// ---------------------------------------------------------------------------
// The calls, as the conversions' benchmarks make them: the record handed
// over through DoNotOptimize before and after.

template <add_function Add>
void time_add(benchmark::State &state, Source<Move> from) {
    run(state, from, same<Move>, [](const Move &m) {
        zdate rec = record_of(m.date);
        benchmark::DoNotOptimize(rec);
        benchmark::DoNotOptimize(Add(&rec, m.count));
        benchmark::DoNotOptimize(rec);
    });
}

using between_function = std::int32_t (*)(zdate *, zdate *, std::int32_t *);

template <between_function Between>
void time_between(benchmark::State &state, Source<Span> from) {
    run(state, from, same<Span>, [](const Span &s) {
        zdate a = record_of(s.from);
        zdate b = record_of(s.to);
        std::int32_t count = 0;
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        benchmark::DoNotOptimize(Between(&a, &b, &count));
        benchmark::DoNotOptimize(count);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
    });
}

void BM_zdate_add_days(benchmark::State &state, Input input) {
    time_add<zdate_add_days>(state, moves_of(DAYS, input));
}
void BM_zdate_add_months(benchmark::State &state, Input input) {
    time_add<zdate_add_months>(state, moves_of(MONTHS, input));
}
void BM_zdate_add_years(benchmark::State &state, Input input) {
    time_add<zdate_add_years>(state, moves_of(YEARS, input));
}
void BM_zdate_months_between(benchmark::State &state, Input input) {
    time_between<zdate_months_between>(state, spans_of(input));
}
void BM_zdate_years_between(benchmark::State &state, Input input) {
    time_between<zdate_years_between>(state, spans_of(input));
}

// 10^8 months against one, on the same dates.
void BM_zdate_add_months_far(benchmark::State &state) {
    time_add<zdate_add_months>(state, source(arithmetic_inputs().far));
}
void BM_zdate_add_months_near(benchmark::State &state) {
    time_add<zdate_add_months>(state, source(arithmetic_inputs().near));
}

}  // namespace

// Each on random inputs and on its fixed one.
#define ZUN_BENCH_ARITHMETIC(function)                  \
    BENCHMARK_CAPTURE(function, random, Input::random); \
    BENCHMARK_CAPTURE(function, middle, Input::middle)

ZUN_BENCH_ARITHMETIC(BM_zdate_add_days);
ZUN_BENCH_ARITHMETIC(BM_zdate_add_months);
ZUN_BENCH_ARITHMETIC(BM_zdate_add_years);
ZUN_BENCH_ARITHMETIC(BM_zdate_months_between);
ZUN_BENCH_ARITHMETIC(BM_zdate_years_between);
BENCHMARK(BM_zdate_add_months_far)->Name("BM_zdate_add_months/far");
BENCHMARK(BM_zdate_add_months_near)->Name("BM_zdate_add_months/near");
