// zun_format.h, the one formatter of every host: the shared table of dates
// written by a pattern (tests/fixture/formats.tsv) at every buffer size, the
// longest text, the weekday and the Gregorian date against std::chrono over
// the whole range, and the bounds of what it reads and writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "fixture_table.hpp"
#include "zun.h"
#include "zun_format.h"

namespace {

namespace chr = std::chrono;

// Bytes past the buffer's size that the formatter must leave alone.
constexpr std::size_t GUARD = 16;
constexpr unsigned char UNTOUCHED = 0xA5;

zdate record(std::int64_t cycle, std::int64_t year, std::int64_t month, std::int64_t day) {
    zdate rec{};
    rec.cycle = static_cast<std::int32_t>(cycle);
    rec.year = static_cast<std::int32_t>(year);
    rec.month = static_cast<std::int32_t>(month);
    rec.day = static_cast<std::int32_t>(day);
    return rec;
}

// What an unbounded buffer gets: the result, and the text on success.
struct Outcome {
    int result;
    std::string text;
};

Outcome unbounded(const char *pattern, const zdate &rec) {
    char out[ZUN_FORMAT_MAX_TEXT + 1];
    const int result = zun_format(out, sizeof out, pattern, &rec);
    return {result, result >= 0 ? std::string(out, static_cast<std::size_t>(result)) : ""};
}

// zun_format at every size from 0 to the text's length + 1: the same result
// each time, nothing written at or past size, a NUL ending what was written
// (an empty buffer on failure), and that a prefix of the whole text.
void expect_every_size(const char *pattern, const zdate &rec) {
    const Outcome whole = unbounded(pattern, rec);
    EXPECT_EQ(zun_format(nullptr, 0, pattern, &rec), whole.result);
    for (std::size_t size = 0; size <= whole.text.size() + 1; ++size) {
        std::vector<unsigned char> buffer(size + GUARD, UNTOUCHED);
        char *out = reinterpret_cast<char *>(buffer.data());
        ASSERT_EQ(zun_format(out, size, pattern, &rec), whole.result) << "size " << size;
        for (std::size_t i = size; i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], UNTOUCHED) << "byte " << i << " written, size " << size;
        if (size == 0) continue;
        const std::size_t kept = std::min(whole.text.size(), size - 1);
        ASSERT_EQ(std::string(out, kept), whole.text.substr(0, kept)) << "size " << size;
        ASSERT_EQ(out[kept], '\0') << "size " << size;
    }
}

const std::vector<zun_fixture::Row> &formats() {
    static const std::vector<zun_fixture::Row> rows = zun_fixture::read_table(ZUN_FORMATS_FILE);
    return rows;
}

TEST(Format, EveryRowOfTheTableAtEveryBufferSize) {
    ASSERT_FALSE(formats().empty());
    for (const zun_fixture::Row &row : formats()) {
        SCOPED_TRACE("formats.tsv line " + std::to_string(row.line));
        const std::string pattern = zun_fixture::json_string(row["pattern"]);
        const zdate rec =
            record(row.number("cycle"), row.number("year"), row.number("month"), row.number("day"));
        const Outcome got = unbounded(pattern.c_str(), rec);
        // The pattern's own failure, judged before the date, or none.
        const bool bad_pattern = row["status"].starts_with("ERR_PATTERN_");
        EXPECT_EQ(zun_format_check(pattern.c_str()), bad_pattern ? got.result : 0);
        if (row["status"] == "ERR_NONE") {
            EXPECT_EQ(got.text, zun_fixture::json_string(row["text"]));
            EXPECT_EQ(got.result, static_cast<int>(got.text.size()));
        } else {
            ASSERT_LT(got.result, 0);
            const char *name = zun_format_error_name(-got.result);
            EXPECT_STREQ(name, row["status"].c_str());
        }
        expect_every_size(pattern.c_str(), rec);
    }
}

// The formatter behind the library's exported name gives what the header's
// gives, for every row, at a cut size too, and takes a size below 0 as 0.
TEST(Format, TheExportedFormatterIsTheHeadersOwn) {
    for (const zun_fixture::Row &row : formats()) {
        SCOPED_TRACE("formats.tsv line " + std::to_string(row.line));
        const std::string pattern = zun_fixture::json_string(row["pattern"]);
        const zdate rec =
            record(row.number("cycle"), row.number("year"), row.number("month"), row.number("day"));
        const Outcome whole = unbounded(pattern.c_str(), rec);
        char out[ZUN_FORMAT_MAX_TEXT + 1];
        ASSERT_EQ(zdate_format(out, sizeof out, pattern.c_str(), &rec), whole.result);
        EXPECT_EQ(std::string(out), whole.text);  // empty on a failure
        char cut[4] = {'x', 'x', 'x', 'x'};
        ASSERT_EQ(zdate_format(cut, 3, pattern.c_str(), &rec), whole.result);
        EXPECT_EQ(std::string(cut), whole.text.substr(0, 2));
        EXPECT_EQ(cut[3], 'x');
        EXPECT_EQ(zdate_format(nullptr, -1, pattern.c_str(), &rec), whole.result);
    }
}

// 128 times %i on the last days of cycle 3300: the longest text of all.
TEST(Format, TheLongestTextFitsItsBound) {
    std::string pattern;
    for (int i = 0; i < ZUN_FORMAT_MAX_PATTERN / 2; ++i) pattern += "%i";
    const zdate last = record(ZUN_MAX_CYCLE, ZUN_CYCLE_YEARS, ZUN_MAX_MONTH, 29);
    EXPECT_EQ(zun_format(nullptr, 0, pattern.c_str(), &last), ZUN_FORMAT_MAX_TEXT);
    expect_every_size(pattern.c_str(), last);
}

// The weekday runs on unbroken, and %i is chrono's date, over cycles -3300
// to 3300: one JDN in 9973 and the ends. The names by chrono's C encoding:
// Sunday is 0.
TEST(Format, WeekdaysAndGregorianDatesAgreeWithChronoOverTheRange) {
    static const char *const WEEKDAYS[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                           "Thursday", "Friday", "Saturday"};
    constexpr std::int64_t unix_epoch_jdn = 2440588;
    const std::int64_t first_chrono =
        chr::sys_days{chr::year::min() / 1 / 1}.time_since_epoch().count() + unix_epoch_jdn;
    const std::int64_t last_chrono =
        chr::sys_days{chr::year::max() / 12 / 31}.time_since_epoch().count() + unix_epoch_jdn;
    std::vector<std::int64_t> jdns{ZUN_MIN_JDN, ZUN_MAX_JDN, ZUN_FIRST_CE_JDN - 1,
                                   ZUN_FIRST_CE_JDN};
    for (std::int64_t jdn = ZUN_MIN_JDN; jdn <= ZUN_MAX_JDN; jdn += 9973) jdns.push_back(jdn);
    for (const std::int64_t jdn : jdns) {
        zdate rec{};
        rec.jdn = static_cast<std::int32_t>(jdn);
        jdn_to_zdate(&rec);
        const chr::sys_days day{chr::days{jdn - unix_epoch_jdn}};
        const Outcome weekday = unbounded("%u %A %J", rec);
        char expected[64];
        std::snprintf(expected, sizeof expected, "%u %s %lld", chr::weekday{day}.iso_encoding(),
                      WEEKDAYS[chr::weekday{day}.c_encoding()], static_cast<long long>(jdn));
        ASSERT_EQ(weekday.text, expected) << "JDN " << jdn;

        const Outcome iso = unbounded("%i", rec);
        if (jdn < ZUN_FIRST_CE_JDN) {
            ASSERT_EQ(iso.result, -ERR_CE_RANGE) << "JDN " << jdn;
        } else if (jdn >= first_chrono && jdn <= last_chrono) {
            const chr::year_month_day ymd{day};
            const int year = static_cast<int>(ymd.year());
            std::snprintf(expected, sizeof expected,
                          year >= 0 && year <= 9999 ? "%04d-%02u-%02u" : "%+05d-%02u-%02u", year,
                          static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
            ASSERT_EQ(iso.text, expected) << "JDN " << jdn;
        }
    }
}

// Only cycle, year, month and day are read; the record is left as it was.
TEST(Format, ReadsOnlyTheDateOfTheRecord) {
    const zdate plain = record(5, 540, 1, 1);
    zdate stale = plain;
    stale.valid = 0;
    stale.error = ERR_DAY_RANGE;
    stale.day_of_cycle = -7;
    stale.jdn = 12345;
    const zdate before = stale;
    EXPECT_EQ(unbounded("%J %Q %i", stale).text, unbounded("%J %Q %i", plain).text);
    EXPECT_EQ(std::memcmp(&stale, &before, sizeof stale), 0);
}

// A pattern is read up to its 257th byte at most: one without a NUL there is
// too long, and nothing past it is read (the sanitizer build sees any read).
TEST(Format, ReadsAPatternUpTo257Bytes) {
    const std::vector<char> unended(ZUN_FORMAT_MAX_PATTERN + 1, 'x');
    const zdate rec = record(5, 540, 1, 1);
    EXPECT_EQ(zun_format(nullptr, 0, unended.data(), &rec), -ERR_PATTERN_LENGTH);
}

// The pattern is judged and written in one walk, yet its failure still comes
// before the date's and the Gregorian date's, and the length's before that of
// a bad directive met earlier: the walk goes on past a refused %i, and a bad
// directive looks for the pattern's NUL. A directive across the 256th byte
// reads no byte past the 257th (the buffers end there).
TEST(Format, OneWalkKeepsTheOrderOfTheFailures) {
    const zdate good = record(5, 540, 1, 1);
    const zdate before_ce = record(-3300, 1, 1, 1);
    const zdate none = record(5, 540, 1, 31);
    const std::string longer(ZUN_FORMAT_MAX_PATTERN, 'x');
    struct Case {
        std::string pattern;
        const zdate &rec;
        int result;
    };
    const Case cases[] = {
        {"%i%q", before_ce, -ERR_PATTERN_DIRECTIVE},
        {"%i %", before_ce, -ERR_PATTERN_LONE_PERCENT},
        {"%i %Y", before_ce, -ERR_CE_RANGE},
        {"%i%q", none, -ERR_PATTERN_DIRECTIVE},
        {"%q" + longer, good, -ERR_PATTERN_LENGTH},
        {"%-q" + longer, good, -ERR_PATTERN_LENGTH},
        {"%i" + longer, before_ce, -ERR_PATTERN_LENGTH},
        {longer.substr(2) + "%Y", good, ZUN_FORMAT_MAX_PATTERN - 2 + 3},   // "540"
        {longer.substr(3) + "%-d", good, ZUN_FORMAT_MAX_PATTERN - 3 + 1},  // "1"
    };
    for (const Case &c : cases) {
        EXPECT_EQ(unbounded(c.pattern.c_str(), c.rec).result, c.result) << c.pattern;
    }
    for (const char *end : {"%", "%-", "%Y", "%q", "%-d", "%-q", "%%"}) {
        std::vector<char> unended(ZUN_FORMAT_MAX_PATTERN + 1, 'x');
        std::memcpy(unended.data() + unended.size() - std::strlen(end), end, std::strlen(end));
        EXPECT_EQ(zun_format(nullptr, 0, unended.data(), &good), -ERR_PATTERN_LENGTH) << end;
        EXPECT_EQ(zun_format_check(unended.data()), -ERR_PATTERN_LENGTH) << end;
    }
}

// Failures are named by minus the result: the formatter's own beside the
// status codes, whose values they do not share.
TEST(Format, NamesEachFailure) {
    EXPECT_STREQ(zun_format_error_name(ERR_PATTERN_DIRECTIVE), "ERR_PATTERN_DIRECTIVE");
    EXPECT_STREQ(zun_format_error_message(ERR_PATTERN_LONE_PERCENT),
                 "the pattern ends with a lone '%'");
    EXPECT_STREQ(zun_format_error_name(ERR_DAY_RANGE), "ERR_DAY_RANGE");
    EXPECT_STREQ(zun_format_error_message(ERR_CE_RANGE), "no Gregorian date for this day");
    for (const int none : {5, 7, 11, 13, 100, 108, -1}) {
        EXPECT_EQ(zun_format_error_name(none), nullptr) << none;
        EXPECT_EQ(zun_format_error_message(none), nullptr) << none;
    }
    std::set<int> codes;
    std::size_t listed = 0;
#define ZUN_TEST_CODE_(value, name, message) \
    codes.insert(value);                     \
    ++listed;
    ZUN_STATUS_LIST(ZUN_TEST_CODE_)
    ZUN_FORMAT_ERROR_LIST(ZUN_TEST_CODE_)
#undef ZUN_TEST_CODE_
    EXPECT_EQ(codes.size(), listed) << "a failure of the formatter has the value of a status";
}

}  // namespace
