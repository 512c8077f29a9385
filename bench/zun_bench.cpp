// Cost of the six functions, measured as a host calls them through the public
// interface, beside what the same work costs in std::chrono (the floor of
// turning a day number into a calendar date and back), the same calls through
// zun.hpp, and the month-by-month walk as the rules describe it (the
// baseline, kept as a short regression guard).
//
// The inputs and the timed loop are inputs.hpp's; the calendar arithmetic is
// measured in arithmetic_bench.cpp. bench/ratios turns the times into the
// ratios that the project's goals are stated in.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string_view>
#include <vector>

#include "inputs.hpp"
#include "walk_baseline.hpp"
#include "zun.h"
#include "zun.hpp"

namespace {

using zun_bench::date_of;
using zun_bench::Input;
using zun_bench::inputs;
using zun_bench::jdn_of;
using zun_bench::record_of;
using zun_bench::run;
using zun_bench::Sample;
using zun_bench::samples;
using zun_bench::Source;
using zun_bench::SPREAD;
using zun_bench::text_of;
using zun_bench::view_of;
using zun_bench::year_of;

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

// The NUL-ended overload, as the C call reads a NUL-ended text.
void BM_hpp_parse(benchmark::State &state) {
    run(state, samples(Input::random), text_of,
        [](const char *text) { benchmark::DoNotOptimize(zun::parse(text)); });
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
