// The benchmark's inputs, made once and checked against the month-by-month
// walk before any loop is timed.
#include "inputs.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "walk_baseline.hpp"

namespace zun_bench {
namespace {

// The status fields count too: two calls that reach the same day but leave a different valid,
// error or day_of_cycle do not match.
bool same_date(const zdate &a, const zdate &b) {
    return a.cycle == b.cycle && a.year == b.year && a.month == b.month && a.day == b.day &&
           a.valid == b.valid && a.error == b.error && a.day_of_cycle == b.day_of_cycle &&
           a.jdn == b.jdn;
}

// The library and the baseline must agree on every checked sample, or the
// benchmark would compare different work.
void check_against_baseline(const Sample &s) {
    // Each side works on its own copy, since the conversions write their results and status into
    // the record they are given.
    zdate lib = s.date, walk = s.date;
    const std::int32_t lib_jdn = zdate_to_jdn(&lib);
    const std::int32_t walk_jdn = walk_zdate_to_jdn(&walk);
    // The way back starts from records that hold only the JDN, so the calls themselves must fill
    // in the date fields compared below.
    zdate lib_back{}, walk_back{};
    lib_back.jdn = walk_back.jdn = s.jdn;
    const std::int32_t lib_len = jdn_to_zdate(&lib_back);
    const std::int32_t walk_len = walk_jdn_to_zdate(&walk_back);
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

Inputs make_inputs() {
    Inputs in;
    zdate start{};
    start.cycle = SAMPLE_CYCLE;
    start.year = 1;
    start.month = 1;
    start.day = 1;
    const std::int32_t first_jdn = zdate_to_jdn(&start);
    in.first = sample_of_jdn(first_jdn);
    // Offsets count from the cycle's first day, so they run from 0 to CYCLE_DAYS - 1; adding
    // CYCLE_DAYS would give day 1 of the next cycle.
    in.middle = sample_of_jdn(first_jdn + CYCLE_DAYS / 2);
    in.last = sample_of_jdn(first_jdn + CYCLE_DAYS - 1);

    // All three spreads draw from this one generator in turn, so adding, removing or reordering a
    // draw changes every input after it.
    std::mt19937 random(20890);  // fixed seed: the same inputs on every run
    std::uniform_int_distribution<std::int32_t> any_jdn(ZUN_MIN_JDN, ZUN_MAX_JDN);
    std::uniform_int_distribution<std::int32_t> ce_jdn(ZUN_FIRST_CE_JDN, ZUN_MAX_JDN);
    for (std::size_t i = 0; i < SPREAD; ++i) {
        in.spread.push_back(sample_of_jdn(any_jdn(random)));
        in.ce_spread.push_back(sample_of_jdn(ce_jdn(random)));
    }
    // std::chrono covers years -32767 to 32767: a spread over years 1 to 9999.
    using namespace std::chrono;
    // Both counts are relative to 1970-01-01 and fit 32 bits: -719162 for the first day and
    // 2932896 for the last, each of which can be drawn.
    const auto day_from = sys_days{year{1} / January / 1}.time_since_epoch().count();
    const auto day_to = sys_days{year{9999} / December / 31}.time_since_epoch().count();
    std::uniform_int_distribution<std::int32_t> any_day(static_cast<std::int32_t>(day_from),
                                                        static_cast<std::int32_t>(day_to));
    for (std::size_t i = 0; i < SPREAD; ++i) in.chrono.push_back(any_day(random));

    check_against_baseline(in.first);
    check_against_baseline(in.middle);
    check_against_baseline(in.last);
    // The step is 65536 / 16 = 4096, so indices 0, 4096, ... 61440 are checked, 16 samples in all;
    // the walk steps through the months of a cycle on each call.
    for (std::size_t i = 0; i < SPREAD; i += SPREAD / 16) check_against_baseline(in.spread[i]);
    return in;
}

}  // namespace

Sample sample_of_jdn(std::int32_t jdn) {
    Sample s{};
    s.date.jdn = jdn;
    jdn_to_zdate(&s.date);
    s.jdn = jdn;
    char text[64];
    // Four 32-bit numbers of at most 11 characters, three hyphens and the terminator need 48
    // bytes, so the text always fits.
    std::snprintf(text, sizeof text, "%ld-%ld-%ld-%ld", static_cast<long>(s.date.cycle),
                  static_cast<long>(s.date.year), static_cast<long>(s.date.month),
                  static_cast<long>(s.date.day));
    s.text = text;
    return s;
}

const Inputs &inputs() {
    // Built on the first call and kept until the program ends, so the pointers that samples()
    // hands out stay valid.
    static const Inputs in = make_inputs();
    return in;
}

Source<Sample> samples(Input input, bool ce) {
    const Inputs &in = inputs();
    switch (input) {
        case Input::random:
            // With this mask index 65536 wraps to 0; the mask 0 below sends every index to the
            // single element. Only the random input heeds ce.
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

}  // namespace zun_bench
