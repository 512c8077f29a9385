// The inputs of the benchmark's loops and the timed loop itself, shared by
// the conversions (zun_bench.cpp) and the calendar arithmetic
// (arithmetic_bench.cpp).
//
// Every loop reads its inputs from an array: SPREAD inputs drawn at random
// over many cycles ("random"), so that no branch predictor learns them, or
// one input read over and over ("first", "middle" and "last" day of a cycle).
// Both kinds run the same code; only the array and its mask differ.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zun.h"
#include "zun.hpp"

namespace zun_bench {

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

// The date of a JDN by the library (the samples are checked against the
// month-by-month walk, so a fault in the library cannot hide in them).
Sample sample_of_jdn(std::int32_t jdn);

// The inputs of every loop, made once.
struct Inputs {
    Sample first, middle, last;        // days of cycle SAMPLE_CYCLE
    std::vector<Sample> spread;        // any JDN that zdate_to_jdn yields
    std::vector<Sample> ce_spread;     // those that have a Gregorian date
    std::vector<std::int32_t> chrono;  // days since 1970-01-01, years 1 to 9999
};
const Inputs &inputs();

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
Source<Sample> samples(Input input, bool ce = false);

// The timed loop: each iteration takes the next input and does the work. The
// inputs are SPREAD items in the form `make` gives them, made once per
// benchmark, before the loop: for a fixed input, SPREAD copies of it, so
// that random and fixed inputs are read from memory alike and differ only in
// their values (one element read over and over could share the low bits of
// its address with the record on the stack, which makes the processor wait
// for stores it need not wait for).
template <typename S, typename Make, typename Work>
void run(benchmark::State &state, Source<S> from, Make make, Work work) {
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
inline std::int32_t jdn_of(const Sample &s) { return s.jdn; }
inline zun::date date_of(const Sample &s) {
    return {s.date.cycle, s.date.year, s.date.month, s.date.day};
}
inline std::int32_t year_of(const Sample &s) { return s.date.year; }
inline const char *text_of(const Sample &s) { return s.text.c_str(); }
inline std::string_view view_of(const Sample &s) { return s.text; }

// A record holding the date, the other fields 0, as a host fills it.
inline zdate record_of(const zun::date &d) {
    zdate rec{};
    rec.cycle = d.cycle;
    rec.year = d.year;
    rec.month = d.month;
    rec.day = d.day;
    return rec;
}

}  // namespace zun_bench
