// Every signed 32-bit JDN through jdn_to_zdate. Each date must be the true
// successor of the date of the JDN before it, by month lengths worked out here
// from the rules, and within cycles -MAX_CYCLE to MAX_CYCLE zdate_to_jdn must
// bring back the JDN and the day of cycle. The JDNs are cut into chunks that
// the machine's hardware threads take in turn; a chunk starts from the date of
// the JDN before it, which the previous chunk checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "day_number.hpp"  // MAX_CYCLE
#include "rules.hpp"
#include "zun.h"

namespace {

using zun::engine::CYCLE_DAYS;
using zun::engine::CYCLE_YEARS;
using zun::engine::DIGIT_SUM_A;
using zun::engine::DIGIT_SUM_A_DAYS;
using zun::engine::DIGIT_SUM_B;
using zun::engine::DIGIT_SUM_B_DAYS;
using zun::engine::DIGIT_SUM_C;
using zun::engine::DIGIT_SUM_C_DAYS;
using zun::engine::DIV3_DAYS;
using zun::engine::DIV9_DAYS;
using zun::engine::DIVISOR_3;
using zun::engine::DIVISOR_9;
using zun::engine::FIRST_MONTH;
using zun::engine::FIRST_YEAR;
using zun::engine::LEAP_MONTH;
using zun::engine::LONG_YEAR_MONTHS;
using zun::engine::MAX_CYCLE;
using zun::engine::MONTH_DAYS;
using zun::engine::SHORT_YEAR_MONTHS;

// Leap length of a year of the cycle, from the rule constants: 0 for a short year.
std::int32_t leap_length(std::int32_t year) {
    if (year % DIVISOR_9 == 0) return DIV9_DAYS;
    if (year % DIVISOR_3 == 0) return DIV3_DAYS;
    std::int32_t sum = 0;
    for (std::int32_t rest = year; rest > 0; rest /= 10) sum += rest % 10;
    if (sum == DIGIT_SUM_A) return DIGIT_SUM_A_DAYS;
    if (sum == DIGIT_SUM_B) return DIGIT_SUM_B_DAYS;
    if (sum == DIGIT_SUM_C) return DIGIT_SUM_C_DAYS;
    return 0;
}

// Month lengths of every year of the cycle; 0 past the last month of a year.
struct Calendar {
    std::int32_t length[CYCLE_YEARS + 1][LONG_YEAR_MONTHS + 1];
    std::int32_t months[CYCLE_YEARS + 1];
};

Calendar make_calendar() {
    Calendar c{};
    for (std::int32_t y = FIRST_YEAR; y <= CYCLE_YEARS; ++y) {
        const std::int32_t leap = leap_length(y);
        c.months[y] = leap > 0 ? LONG_YEAR_MONTHS : SHORT_YEAR_MONTHS;
        for (std::int32_t m = FIRST_MONTH; m <= c.months[y]; ++m) {
            c.length[y][m] = (m == LEAP_MONTH && leap > 0) ? leap : MONTH_DAYS[m];
        }
    }
    return c;
}

const Calendar CALENDAR = make_calendar();

struct Date {
    std::int32_t cycle, year, month, day;
};

// The day after d, rolling day, month, year and cycle over.
Date successor(const Date &d) {
    if (d.day < CALENDAR.length[d.year][d.month]) return {d.cycle, d.year, d.month, d.day + 1};
    if (d.month < CALENDAR.months[d.year]) return {d.cycle, d.year, d.month + 1, 1};
    if (d.year < CYCLE_YEARS) return {d.cycle, d.year + 1, FIRST_MONTH, 1};
    return {d.cycle + 1, FIRST_YEAR, FIRST_MONTH, 1};
}

// Collects the first failures of all threads.
struct Failures {
    std::mutex lock;
    std::vector<std::string> first;
    std::atomic<std::uint64_t> count{0};

    void add(std::int64_t jdn, const char *what) {
        if (count.fetch_add(1) >= 20) return;
        char line[160];
        std::snprintf(line, sizeof line, "JDN %" PRId64 ": %s", jdn, what);
        const std::lock_guard<std::mutex> hold(lock);
        first.emplace_back(line);
    }
};

zdate date_of(std::int64_t jdn) {
    zdate r{};
    r.jdn = static_cast<std::int32_t>(jdn);
    jdn_to_zdate(&r);
    return r;
}

// Checks the JDNs first..last (inclusive); prev is the date of first - 1.
void check_chunk(std::int64_t first, std::int64_t last, zdate prev, Failures &failures) {
    for (std::int64_t jdn = first; jdn <= last; ++jdn) {
        // Garbage everywhere but jdn: jdn_to_zdate reads nothing else.
        zdate r{-7, -7, -7, -7, 5, 11, -7, static_cast<std::int32_t>(jdn)};
        const std::int32_t length = jdn_to_zdate(&r);
        if (r.valid != 1 || r.error != ERR_NONE || r.jdn != jdn) {
            failures.add(jdn, "valid, error or jdn wrong");
            prev = r;
            continue;
        }
        if (jdn != first || prev.year != 0) {
            const Date next = successor({prev.cycle, prev.year, prev.month, prev.day});
            if (r.cycle != next.cycle || r.year != next.year || r.month != next.month ||
                r.day != next.day) {
                failures.add(jdn, "not the day after the date before");
            }
            const std::int32_t expected_count =
                next.cycle != prev.cycle ? 1 : prev.day_of_cycle + 1;
            if (r.day_of_cycle != expected_count) failures.add(jdn, "day_of_cycle not one more");
        }
        if (r.year >= FIRST_YEAR && r.year <= CYCLE_YEARS && r.month >= FIRST_MONTH &&
            r.month <= LONG_YEAR_MONTHS && length != CALENDAR.length[r.year][r.month]) {
            failures.add(jdn, "result is not the month's length");
        }
        if (r.cycle >= -MAX_CYCLE && r.cycle <= MAX_CYCLE) {
            zdate back{r.cycle, r.year, r.month, r.day, 0, 9, -1, -1};
            const std::int32_t got = zdate_to_jdn(&back);
            if (got != jdn || back.jdn != jdn || back.valid != 1 || back.error != ERR_NONE ||
                back.day_of_cycle != r.day_of_cycle) {
                failures.add(jdn, "zdate_to_jdn does not bring the JDN back");
            }
        }
        prev = r;
    }
}

TEST(Exhaustive, EveryJdnIsTheSuccessorOfTheOneBeforeAndComesBack) {
    // The tables of this test against the library's own answers, and the cycle length.
    std::int64_t cycle_days = 0;
    for (std::int32_t y = FIRST_YEAR; y <= CYCLE_YEARS; ++y) {
        ASSERT_EQ(is_long_zun_year(y), CALENDAR.months[y] == LONG_YEAR_MONTHS ? 1 : 0) << y;
        for (std::int32_t m = FIRST_MONTH; m <= CALENDAR.months[y]; ++m) {
            zdate r{0, y, m, 1, 0, 0, 0, 0};
            ASSERT_EQ(zmonth_length(&r), CALENDAR.length[y][m]) << y << "-" << m;
            cycle_days += CALENDAR.length[y][m];
        }
    }
    ASSERT_EQ(cycle_days, CYCLE_DAYS);

    // The smallest JDN starts the chain; its date is known.
    constexpr std::int64_t LOWEST = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t HIGHEST = std::numeric_limits<std::int32_t>::max();
    const zdate lowest = date_of(LOWEST);
    ASSERT_EQ(lowest.cycle, -3480);
    ASSERT_EQ(lowest.year, 375);
    ASSERT_EQ(lowest.month, 5);
    ASSERT_EQ(lowest.day, 15);
    ASSERT_EQ(lowest.day_of_cycle, 136502);

    constexpr std::int64_t CHUNKS = 4096;
    constexpr std::int64_t CHUNK = (HIGHEST - LOWEST + 1) / CHUNKS;  // 2^20
    static_assert(CHUNK * CHUNKS == HIGHEST - LOWEST + 1);
    const unsigned threads = std::max(1U, std::thread::hardware_concurrency());

    Failures failures;
    std::atomic<std::int64_t> next_chunk{0};
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            for (std::int64_t c = next_chunk++; c < CHUNKS; c = next_chunk++) {
                const std::int64_t first = LOWEST + c * CHUNK;
                // Chunk 0 has no JDN before it: year 0 marks "no predecessor".
                const zdate prev = c == 0 ? zdate{} : date_of(first - 1);
                check_chunk(first, first + CHUNK - 1, prev, failures);
            }
        });
    }
    for (auto &t : pool) t.join();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    for (const auto &line : failures.first) ADD_FAILURE() << line;
    EXPECT_EQ(failures.count.load(), 0U);
    std::printf("exhaustive: 4294967296 JDNs on %u threads in %.1f s (%.0f JDNs/s)\n", threads,
                seconds, 4294967296.0 / seconds);
}

}  // namespace
