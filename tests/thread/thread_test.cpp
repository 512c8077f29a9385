// Calls on different records never interfere: 16 threads each make 10^5
// calls of the exported functions (the six and the calendar arithmetic),
// mixed, on records and texts of their own, all at once; every outcome
// (result, the whole records, the Gregorian outputs, the count of a span)
// must equal that of the same call made on one thread.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <latch>
#include <thread>
#include <vector>

#include "zun.h"

namespace {

constexpr std::size_t THREADS = 16;
constexpr std::size_t CALLS = 100000;

// splitmix64: a small, fixed generator, so the calls of (thread, index) are
// the same on every run and in both passes.
std::uint64_t mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15U;
    x = (x ^ (x >> 30U)) * 0xbf58476d1ce4e5b9U;
    x = (x ^ (x >> 27U)) * 0x94d049bb133111ebU;
    return x ^ (x >> 31U);
}

struct Draw {
    std::uint64_t state;
    std::uint64_t next() { return state = mix(state); }
    // A value in [lo, hi].
    std::int32_t in(std::int32_t lo, std::int32_t hi) {
        const auto span = static_cast<std::uint64_t>(std::int64_t{hi} - lo + 1);
        return static_cast<std::int32_t>(lo + static_cast<std::int64_t>(next() % span));
    }
    std::int32_t any() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(next())); }
};

struct Outcome {
    std::int32_t result;
    zdate rec;
    zdate other;  // a span's second date
    std::int32_t ce_year, ce_month, ce_day;
    std::int32_t count;  // a span's count

    bool operator==(const Outcome &o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};
static_assert(sizeof(Outcome) == 5 * sizeof(std::int32_t) + 2 * sizeof(zdate),
              "no padding to compare");

// Call number `index` of thread `thread`: which function and on what input
// follow from the pair alone.
Outcome run_call(std::size_t thread, std::size_t index) {
    Draw draw{thread * CALLS + index};
    Outcome out{};
    // A record mostly near the valid range, with garbage in the other fields.
    out.rec = {draw.in(-3400, 3400), draw.in(-2, 1692), draw.in(-1, 14), draw.in(-1, 32),
               draw.any(),           draw.any(),        draw.any(),      draw.any()};
    out.other = {draw.in(-3400, 3400), draw.in(-2, 1692), draw.in(-1, 14), draw.in(-1, 32),
                 draw.any(),           draw.any(),        draw.any(),      draw.any()};
    out.ce_year = out.ce_month = out.ce_day = out.count = -1;
    // A count added: a few, many (months and years across the cycles), or any.
    const std::int32_t counts[3] = {draw.in(-40, 40), draw.in(-140000000, 140000000), draw.any()};
    const std::int32_t count = counts[draw.next() % 3];
    switch (draw.next() % 11) {
        case 0: {
            // A date text in one of the three forms, now and then with odd bytes.
            char text[64];
            const zdate &r = out.rec;
            switch (draw.next() % 4) {
                case 0:
                    std::snprintf(text, sizeof text, "%d-%d-%d", r.year, r.month, r.day);
                    break;
                case 1:
                    std::snprintf(text, sizeof text, "%d-%d-%d-%d", r.cycle, r.year, r.month,
                                  r.day);
                    break;
                case 2:
                    std::snprintf(text, sizeof text, " %d--%d-%d- ", r.cycle, r.year, r.month);
                    break;
                default:
                    for (int i = 0; i < 12; ++i) text[i] = "0123456789- x+"[draw.next() % 14];
                    text[12] = '\0';
            }
            out.result = zdate_str_to_zdate(text, &out.rec);
            break;
        }
        case 1:
            out.result = zdate_to_ce_date(&out.rec, &out.ce_year, &out.ce_month, &out.ce_day);
            break;
        case 2:
            out.result = zdate_to_jdn(&out.rec);
            break;
        case 3:
            out.result = zmonth_length(&out.rec);
            break;
        case 4:
            out.result = is_long_zun_year(draw.next() % 2 ? out.rec.year : draw.any());
            break;
        case 5:
            out.rec.jdn = draw.any();
            out.result = jdn_to_zdate(&out.rec);
            break;
        case 6:
            out.result = zdate_add_days(&out.rec, count);
            break;
        case 7:
            out.result = zdate_add_months(&out.rec, count);
            break;
        case 8:
            out.result = zdate_add_years(&out.rec, count);
            break;
        case 9:
            out.result = zdate_months_between(&out.rec, &out.other, &out.count);
            break;
        default:
            out.result = zdate_years_between(&out.rec, &out.other, &out.count);
    }
    return out;
}

TEST(Threads, CallsOnDifferentRecordsGiveTheSameOutcomesAsOnOneThread) {
    // The reference: every call made on this thread, one after the other.
    std::vector<std::vector<Outcome>> alone(THREADS, std::vector<Outcome>(CALLS));
    for (std::size_t t = 0; t < THREADS; ++t) {
        for (std::size_t i = 0; i < CALLS; ++i) alone[t][i] = run_call(t, i);
    }

    // The same calls, 16 threads at once, released together.
    std::vector<std::vector<Outcome>> together(THREADS, std::vector<Outcome>(CALLS));
    std::latch start(static_cast<std::ptrdiff_t>(THREADS));
    std::vector<std::thread> pool;
    for (std::size_t t = 0; t < THREADS; ++t) {
        pool.emplace_back([&, t] {
            start.arrive_and_wait();
            for (std::size_t i = 0; i < CALLS; ++i) together[t][i] = run_call(t, i);
        });
    }
    for (auto &th : pool) th.join();

    int differences = 0;
    for (std::size_t t = 0; t < THREADS; ++t) {
        for (std::size_t i = 0; i < CALLS; ++i) {
            if (!(together[t][i] == alone[t][i]) && ++differences <= 10) {
                ADD_FAILURE() << "thread " << t << ", call " << i << " differs from one thread";
            }
        }
    }
    EXPECT_EQ(differences, 0);

    // The mix reached every function and both outcomes.
    std::size_t accepted = 0;
    for (const auto &calls : alone) {
        for (const auto &o : calls) accepted += o.rec.valid == 1 && o.rec.error == ERR_NONE ? 1 : 0;
    }
    EXPECT_GT(accepted, THREADS * CALLS / 10);
    EXPECT_LT(accepted, THREADS * CALLS * 9 / 10);
}

}  // namespace
