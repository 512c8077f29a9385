// The six functions as a host that loads the library at run time calls them
// (a language's foreign-function interface, a plug-in loader): libzun.so
// opened with dlopen, each function found with dlsym and called through its
// pointer, on the same random inputs as the engine's rows of zun_bench.cpp.
// The loops are those rows' loops with the pointer in place of the linked
// name; bench/ratios sets them against the same std::chrono calls.
//
// The library is the one this build made (ZUN_BENCH_LIBRARY, its SONAME
// file). Without a shared library (a static build) there is nothing to open
// and these benchmarks are not registered.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "inputs.hpp"
#include "zun.h"

#ifdef ZUN_BENCH_LIBRARY

#include <dlfcn.h>

namespace {

using zun_bench::date_of;
using zun_bench::Input;
using zun_bench::jdn_of;
using zun_bench::record_of;
using zun_bench::run;
using zun_bench::samples;
using zun_bench::text_of;
using zun_bench::year_of;

// The six, as a host holds them after dlsym.
struct Library {
    decltype(&::zdate_str_to_zdate) str_to_zdate;
    decltype(&::zdate_to_ce_date) to_ce_date;
    decltype(&::zdate_to_jdn) to_jdn;
    decltype(&::zmonth_length) month_length;
    decltype(&::is_long_zun_year) is_long_year;
    decltype(&::jdn_to_zdate) from_jdn;
};

// The address of a function of the library: a host casts dlsym's void * to
// the function's type, as POSIX allows for dlsym's results.
template <typename F>
F symbol(void *handle, const char *name) {
    void *address = dlsym(handle, name);
    if (address == nullptr) {
        std::fprintf(stderr, "%s: %s not found: %s\n", ZUN_BENCH_LIBRARY, name, dlerror());
        std::exit(EXIT_FAILURE);
    }
    return reinterpret_cast<F>(address);
}

Library open_library() {
    void *handle = dlopen(ZUN_BENCH_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        std::exit(EXIT_FAILURE);
    }
    Library lib{};
    lib.str_to_zdate = symbol<decltype(lib.str_to_zdate)>(handle, "zdate_str_to_zdate");
    lib.to_ce_date = symbol<decltype(lib.to_ce_date)>(handle, "zdate_to_ce_date");
    lib.to_jdn = symbol<decltype(lib.to_jdn)>(handle, "zdate_to_jdn");
    lib.month_length = symbol<decltype(lib.month_length)>(handle, "zmonth_length");
    lib.is_long_year = symbol<decltype(lib.is_long_year)>(handle, "is_long_zun_year");
    lib.from_jdn = symbol<decltype(lib.from_jdn)>(handle, "jdn_to_zdate");
    return lib;  // the handle stays open for the program's life
}

// Read through a reference each call, as a host reads the pointer it keeps.
const Library &library() {
    static const Library lib = open_library();
    return lib;
}

void BM_dlopen_jdn_to_zdate(benchmark::State &state) {
    const Library &lib = library();
    run(state, samples(Input::random), jdn_of, [&lib](std::int32_t jdn) {
        zdate rec{};
        rec.jdn = jdn;
        benchmark::DoNotOptimize(rec);
        benchmark::DoNotOptimize(lib.from_jdn(&rec));
        benchmark::DoNotOptimize(rec);
    });
}

void BM_dlopen_zdate_to_jdn(benchmark::State &state) {
    const Library &lib = library();
    run(state, samples(Input::random), date_of, [&lib](const zun::date &d) {
        zdate rec = record_of(d);
        benchmark::DoNotOptimize(rec);
        benchmark::DoNotOptimize(lib.to_jdn(&rec));
        benchmark::DoNotOptimize(rec);
    });
}

void BM_dlopen_zdate_to_ce_date(benchmark::State &state) {
    const Library &lib = library();
    run(state, samples(Input::random, true), date_of, [&lib](const zun::date &d) {
        zdate rec = record_of(d);
        std::int32_t y = 0, m = 0, dd = 0;
        benchmark::DoNotOptimize(rec);
        benchmark::DoNotOptimize(lib.to_ce_date(&rec, &y, &m, &dd));
        benchmark::DoNotOptimize(rec);
        benchmark::DoNotOptimize(y);
        benchmark::DoNotOptimize(m);
        benchmark::DoNotOptimize(dd);
    });
}

void BM_dlopen_zdate_str_to_zdate(benchmark::State &state) {
    const Library &lib = library();
    run(state, samples(Input::random), text_of, [&lib](const char *text) {
        zdate rec;
        benchmark::DoNotOptimize(lib.str_to_zdate(text, &rec));
        benchmark::DoNotOptimize(rec);
    });
}

void BM_dlopen_zmonth_length(benchmark::State &state) {
    const Library &lib = library();
    run(state, samples(Input::random), date_of, [&lib](const zun::date &d) {
        zdate rec = record_of(d);
        benchmark::DoNotOptimize(rec);
        benchmark::DoNotOptimize(lib.month_length(&rec));
        benchmark::DoNotOptimize(rec);
    });
}

void BM_dlopen_is_long_zun_year(benchmark::State &state) {
    const Library &lib = library();
    run(state, samples(Input::random), year_of,
        [&lib](std::int32_t year) { benchmark::DoNotOptimize(lib.is_long_year(year)); });
}

}  // namespace

BENCHMARK(BM_dlopen_jdn_to_zdate)->Name("BM_dlopen/jdn_to_zdate/random");
BENCHMARK(BM_dlopen_zdate_to_jdn)->Name("BM_dlopen/zdate_to_jdn/random");
BENCHMARK(BM_dlopen_zdate_to_ce_date)->Name("BM_dlopen/zdate_to_ce_date/random");
BENCHMARK(BM_dlopen_zdate_str_to_zdate)->Name("BM_dlopen/zdate_str_to_zdate/random");
BENCHMARK(BM_dlopen_zmonth_length)->Name("BM_dlopen/zmonth_length/random");
BENCHMARK(BM_dlopen_is_long_zun_year)->Name("BM_dlopen/is_long_zun_year/random");

#endif  // ZUN_BENCH_LIBRARY
