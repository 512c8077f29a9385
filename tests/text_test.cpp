// zun_text.h, the one writer of the date text and the ISO date and the reader
// of ISO dates: the shared fixture's dates, the C library's printf at every
// count of digits and at the integer extremes, std::chrono's Gregorian days,
// and the ISO texts that the hosts take and refuse.
#include <gtest/gtest.h>

#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "fixture_table.hpp"
#include "zun.h"
#include "zun_gregorian.h"
#include "zun_text.h"

namespace {

namespace chr = std::chrono;

constexpr std::int32_t INT32_LOW = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t INT32_HIGH = std::numeric_limits<std::int32_t>::max();

// Bytes past the text's NUL that the writers must leave alone.
constexpr std::size_t GUARD = 16;
constexpr char UNTOUCHED = '\x5a';

// A record of a date and nothing else.
zdate record(std::int32_t cycle, std::int32_t year, std::int32_t month, std::int32_t day) {
    return zdate{cycle, year, month, day, 0, 0, 0, 0};
}

// The date of a row of dates.tsv.
zdate row_date(const zun_fixture::Row &row) {
    const auto field = [&row](const char *name) {
        return static_cast<std::int32_t>(row.number(name));
    };
    return record(field("cycle"), field("year"), field("month"), field("day"));
}

// The date text of rec, checked to end with a NUL at its length, within
// ZUN_DATE_TEXT_SIZE, and to leave the bytes after the NUL alone.
std::string date_text(const zdate &rec) {
    char out[ZUN_DATE_TEXT_SIZE + GUARD];
    std::memset(out, UNTOUCHED, sizeof out);
    const std::size_t length = zun_write_date_text(out, &rec);
    EXPECT_LT(length, std::size_t{ZUN_DATE_TEXT_SIZE});
    EXPECT_EQ(out[length], '\0');
    for (std::size_t i = length + 1; i < sizeof out; ++i) EXPECT_EQ(out[i], UNTOUCHED) << i;
    return std::string(out, length);
}

// The same for the ISO date, within ZUN_ISO_DATE_SIZE.
std::string iso_date(std::int32_t year, std::int32_t month, std::int32_t day) {
    char out[ZUN_ISO_DATE_SIZE + GUARD];
    std::memset(out, UNTOUCHED, sizeof out);
    const std::size_t length = zun_write_iso_date(out, year, month, day);
    EXPECT_LT(length, std::size_t{ZUN_ISO_DATE_SIZE});
    EXPECT_EQ(out[length], '\0');
    for (std::size_t i = length + 1; i < sizeof out; ++i) EXPECT_EQ(out[i], UNTOUCHED) << i;
    return std::string(out, length);
}

std::string printf_date_text(const zdate &rec) {
    char out[64];
    std::snprintf(out, sizeof out, "%" PRId32 "-%" PRId32 "-%" PRId32 "-%" PRId32, rec.cycle,
                  rec.year, rec.month, rec.day);
    return out;
}

const std::vector<zun_fixture::Row> &dates() {
    static const std::vector<zun_fixture::Row> rows = zun_fixture::read_table(ZUN_DATES_FILE);
    return rows;
}

// Every row's fields are written as printf writes them. Every day of the
// fixture: its date text reads back as its date, with the row's JDN where the
// date converts; its Gregorian column reads as the row's JDN and is written
// back as it is, and is what the library gives where it converts the date.
// Every text of the fixture in the date text's own shape is written back as
// it was.
TEST(Text, TheFixturesDatesAndTexts) {
    ASSERT_FALSE(dates().empty());
    int days = 0, isos = 0, texts = 0;
    for (const zun_fixture::Row &row : dates()) {
        SCOPED_TRACE("dates.tsv line " + std::to_string(row.line));
        if (row["cycle"] == "-") continue;
        const zdate rec = row_date(row);
        const std::string text = date_text(rec);
        EXPECT_EQ(text, printf_date_text(rec));
        if (row["kind"] == "text") {
            // A text of the date text's own shape (four decimal fields, a '-'
            // only before the cycle, no leading zeros) that reads as exactly
            // its numbers, none of them saturated, is written as it was.
            static const std::regex shape(
                "(-?(?:0|[1-9][0-9]*))-(0|[1-9][0-9]*)-(0|[1-9][0-9]*)-"
                "(0|[1-9][0-9]*)");
            const std::string input = zun_fixture::json_string(row["text"]);
            std::smatch fields;
            // A field's number, or one beyond 32 bits for a field of more digits.
            const auto number = [&fields](std::size_t i) {
                return fields[i].length() <= 11 ? std::stoll(fields[i]) : INT64_MAX;
            };
            if (std::regex_match(input, fields, shape) && number(1) == rec.cycle &&
                number(2) == rec.year && number(3) == rec.month && number(4) == rec.day) {
                EXPECT_EQ(text, input);
                ++texts;
            }
            continue;
        }
        if (row["kind"] != "day") continue;
        ++days;
        zdate back{};
        ASSERT_EQ(zdate_str_to_zdate(text.c_str(), &back), 1) << text;
        EXPECT_EQ(back.cycle, rec.cycle);
        EXPECT_EQ(back.year, rec.year);
        EXPECT_EQ(back.month, rec.month);
        EXPECT_EQ(back.day, rec.day);
        if (row["status"] == "ERR_NONE") {
            EXPECT_EQ(zdate_to_jdn(&back), row.number("jdn")) << text;
        }
        if (row["gregorian"] == "none") continue;
        // The Gregorian column reads as the row's day and is written back as
        // it is; where the library converts the date, it gives that day.
        ++isos;
        std::int64_t year = 0;
        std::int32_t month = 0, mday = 0;
        ASSERT_EQ(zun_read_iso_date(row["gregorian"].c_str(), &year, &month, &mday), 1);
        EXPECT_EQ(zun_gregorian_to_jdn(year, month, mday), row.number("jdn"));
        EXPECT_EQ(iso_date(static_cast<std::int32_t>(year), month, mday), row["gregorian"]);
        if (row["status"] != "ERR_NONE") continue;
        zdate day = rec;
        std::int32_t y = 0, m = 0, d = 0;
        ASSERT_EQ(zdate_to_ce_date(&day, &y, &m, &d), 1);
        EXPECT_EQ(iso_date(y, m, d), row["gregorian"]);
    }
    EXPECT_GE(days, 50);
    EXPECT_GE(isos, 30);
    EXPECT_GE(texts, 8);
}

// Each field at every count of digits, both signs and the ends of 32 bits, as
// printf writes it; the longest text fills ZUN_DATE_TEXT_SIZE.
TEST(Text, DateTextsAtEveryCountOfDigits) {
    std::vector<std::int32_t> values{0, INT32_LOW, INT32_HIGH, INT32_LOW + 1};
    for (std::int64_t power = 1; power <= INT32_HIGH; power *= 10) {
        for (const std::int64_t v : {power - 1, power, power + 1}) {
            if (v > INT32_HIGH) continue;
            values.push_back(static_cast<std::int32_t>(v));
            values.push_back(static_cast<std::int32_t>(-v));
        }
    }
    for (const std::int32_t v : values) {
        for (const zdate &rec : {record(v, 540, 1, 1), record(5, v, 1, 1), record(5, 540, v, 1),
                                 record(5, 540, 1, v), record(v, v, v, v)}) {
            ASSERT_EQ(date_text(rec), printf_date_text(rec)) << v;
        }
    }
    EXPECT_EQ(date_text(record(INT32_LOW, INT32_LOW, INT32_LOW, INT32_LOW)).size(),
              std::size_t{ZUN_DATE_TEXT_SIZE - 1});
    EXPECT_EQ(date_text(record(-3300, 1689, 13, 29)), "-3300-1689-13-29");
}

// The ISO year: four digits from 0 to 9999, else a sign and at least four.
TEST(Text, IsoYearsAtTheirBounds) {
    struct Case {
        std::int32_t year, month, day;
        const char *text;
    };
    const Case cases[] = {
        {0, 1, 1, "0000-01-01"},
        {1, 2, 3, "0001-02-03"},
        {999, 10, 31, "0999-10-31"},
        {2001, 1, 24, "2001-01-24"},
        {9999, 12, 31, "9999-12-31"},
        {10000, 1, 1, "+10000-01-01"},
        {-1, 12, 31, "-0001-12-31"},
        {-226, 2, 1, "-0226-02-01"},
        {-4800, 3, 1, "-4800-03-01"},
        {-9999, 1, 1, "-9999-01-01"},
        {-10000, 1, 1, "-10000-01-01"},
        {5568401, 10, 29, "+5568401-10-29"},
        {INT32_HIGH, 12, 31, "+2147483647-12-31"},
        {INT32_LOW, 1, 1, "-2147483648-01-01"},
    };
    for (const Case &c : cases) EXPECT_EQ(iso_date(c.year, c.month, c.day), c.text);
    EXPECT_EQ(iso_date(INT32_LOW, 12, 31).size(), std::size_t{ZUN_ISO_DATE_SIZE - 1});
}

// Every day that std::chrono holds (years -32767 to 32767): its ISO date is
// printf's, on the first and last day of each year, and reads back as the day,
// whose JDN is chrono's, on every day.
TEST(Text, IsoDatesOfEveryDayThatChronoHolds) {
    constexpr std::int64_t unix_epoch_jdn = 2440588;
    const chr::sys_days first{chr::year::min() / 1 / 1};
    const chr::sys_days last{chr::year::max() / 12 / 31};
    for (chr::sys_days day = first; day <= last; day += chr::days{1}) {
        const chr::year_month_day ymd{day};
        const int y = static_cast<int>(ymd.year());
        const auto m = static_cast<std::int32_t>(static_cast<unsigned>(ymd.month()));
        const auto d = static_cast<std::int32_t>(static_cast<unsigned>(ymd.day()));
        char text[ZUN_ISO_DATE_SIZE];
        zun_write_iso_date(text, y, m, d);
        if ((m == 1 && d == 1) || (m == 12 && d == 31)) {
            char expected[32];
            std::snprintf(expected, sizeof expected,
                          y >= 0 && y <= 9999 ? "%04d-%02d-%02d" : "%+05d-%02d-%02d", y, m, d);
            ASSERT_STREQ(text, expected);
        }
        std::int64_t year = 0;
        std::int32_t month = 0, mday = 0;
        // One assertion per day would be slow; report the first that differs.
        if (zun_read_iso_date(text, &year, &month, &mday) != 1 || year != y || month != m ||
            mday != d ||
            zun_gregorian_to_jdn(year, month, mday) !=
                day.time_since_epoch().count() + unix_epoch_jdn) {
            FAIL() << text << " does not read back as its day";
        }
    }
}

// What zun_read_iso_date takes, with the date it reads, and what it refuses:
// the texts of the hosts that read ISO dates through it (zun-convert
// --gregorian, zun_from_gregorian of SQLite).
TEST(Text, ReadsIsoDatesStrictly) {
    struct Good {
        const char *text;
        std::int64_t year;
        std::int32_t month, day;
    };
    const Good good[] = {
        {"2001-01-24", 2001, 1, 24},
        {"+2001-01-24", 2001, 1, 24},  // a sign before four digits
        {"-4713-11-24", -4713, 11, 24},
        {"0000-02-29", 0, 2, 29},  // year 0 is a leap year
        {"2000-02-29", 2000, 2, 29},
        {"-0400-02-29", -400, 2, 29},
        {"-4800-03-01", -4800, 3, 1},
        {"+10000-01-01", 10000, 1, 1},
        {"+5568401-10-29", 5568401, 10, 29},
        {"-0001-12-31", -1, 12, 31},
        {"9999-12-31", 9999, 12, 31},
        // Beyond the cap, a year keeps its remainder by 400, and so its leap years.
        {"+100000000-01-01", 100000000, 1, 1},
        {"+100000400-02-29", 100000000, 2, 29},
        {"+99999999999999999999-01-01", 100000399, 1, 1},
        {"-100000000000000000000000-02-29", -100000000, 2, 29},
    };
    for (const Good &g : good) {
        SCOPED_TRACE(g.text);
        std::int64_t year = 0;
        std::int32_t month = 0, day = 0;
        ASSERT_EQ(zun_read_iso_date(g.text, &year, &month, &day), 1);
        EXPECT_EQ(year, g.year);
        EXPECT_EQ(month, g.month);
        EXPECT_EQ(day, g.day);
    }
    const char *const bad[] = {
        "",
        "2001-1-24",
        "2001-01-4",
        "01-01-24",
        "10000-01-01",
        "12001-01-24",
        "+001-01-01",
        "-001-01-01",
        "+123-01-24",
        "++2001-01-24",
        "+-2001-01-24",
        " 2001-01-24",
        "2001-01-24 ",
        "2001-01-24T12:00",
        "2001/01/24",
        "20010124",
        "2001-01-24x",
        "2001-01-24-",
        "2001-0124",
        "2001-02-29",
        "1900-02-29",
        "-0100-02-29",
        "2001-13-01",
        "2001-00-01",
        "2001-01-00",
        "2001-01-32",
        "2001-04-31",
        "2001-02-30",
        "+100000001-02-29",
        "-100000001-02-29",
        "+100000000000000000000100-02-29",
        "5-540-1-1",
        "540-1-1",
        "+",
        "-",
        "2001-01-2\xb4",
    };
    for (const char *text : bad) {
        std::int64_t year = 7;
        std::int32_t month = 7, day = 7;
        EXPECT_EQ(zun_read_iso_date(text, &year, &month, &day), 0) << '"' << text << '"';
    }
    // A NUL ends the text: what follows it is not read.
    const char with_nul[] = "2001-01-24\0x";
    std::int64_t year = 0;
    std::int32_t month = 0, day = 0;
    EXPECT_EQ(zun_read_iso_date(with_nul, &year, &month, &day), 1);
}

}  // namespace
