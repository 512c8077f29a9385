// zun_parse.h, the one pattern reader of every host, and the strict form of a
// date text: the shared tables of texts read by a pattern (parses.tsv), of
// date texts read strictly (dates.tsv's column strict) and of ISO date-times
// (datetimes.tsv); the reading of ISO date-times against std::chrono; the
// round trip through zun_format over every day of a cycle; the messages of a
// bad pattern and the hint for a Gregorian date at every buffer size.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "fixture_table.hpp"
#include "zun.h"
#include "zun_format.h"
#include "zun_parse.h"
#include "zun_text.h"

namespace {

namespace chr = std::chrono;
using zun_fixture::json_string;
using zun_fixture::Row;

// Bytes past a buffer's size that a writer must leave alone.
constexpr std::size_t GUARD = 16;
constexpr unsigned char UNTOUCHED = 0xA5;

// The whole message, and the writer at every size from 0 to its length + 1:
// the same length each time, nothing written at or past size, and what was
// written a NUL-ended prefix of the whole.
template <typename Write>
std::string at_every_size(Write write) {
    char whole[512];
    const std::size_t length = write(whole, sizeof whole);
    EXPECT_LT(length, sizeof whole);
    EXPECT_EQ(std::strlen(whole), length);
    EXPECT_EQ(write(nullptr, 0), length);
    for (std::size_t size = 1; size <= length + 1; ++size) {
        std::vector<unsigned char> buffer(size + GUARD, UNTOUCHED);
        char *out = reinterpret_cast<char *>(buffer.data());
        EXPECT_EQ(write(out, size), length) << "size " << size;
        for (std::size_t i = size; i < buffer.size(); ++i)
            EXPECT_EQ(buffer[i], UNTOUCHED) << "byte " << i << " written, size " << size;
        const std::size_t kept = std::min(length, size - 1);
        EXPECT_EQ(std::string(out), std::string(whole, kept)) << "size " << size;
    }
    return std::string(whole, length);
}

// A record full of bytes that no call leaves there.
zdate stale() {
    zdate rec;
    std::memset(&rec, 0x55, sizeof rec);
    return rec;
}

std::string status_name(std::int32_t error) {
    const char *name = zun_format_error_name(error);
    return name != nullptr ? name : "code " + std::to_string(error);
}

const std::vector<Row> &table(const char *path) {
    static std::map<std::string, std::vector<Row>> read;
    auto found = read.find(path);
    if (found == read.end()) found = read.emplace(path, zun_fixture::read_table(path)).first;
    return found->second;
}

// ---- The shared table of texts read by a pattern -----------------------------------

// Every row, by the header's reader and by the exported one: the status, the
// date with its day count and JDN, the message at every buffer size, which
// names the row's byte. A refused text leaves day_of_cycle and jdn 0, and the
// fields 0 where the text did not match.
TEST(Parse, EveryRowOfTheTable) {
    const std::vector<Row> &rows = table(ZUN_PARSES_FILE);
    ASSERT_FALSE(rows.empty());
    for (const Row &row : rows) {
        SCOPED_TRACE("parses.tsv line " + std::to_string(row.line));
        const std::string text = json_string(row["text"]), pattern = json_string(row["pattern"]);
        const std::string &status = row["status"];
        zdate rec = stale();
        const int result = zun_parse(text.c_str(), pattern.c_str(), &rec);
        EXPECT_EQ(status_name(rec.error), status);
        EXPECT_EQ(result, status == "ERR_NONE" ? 1 : 0);
        EXPECT_EQ(rec.valid, result);
        if (result == 1) {
            EXPECT_EQ(rec.cycle, row.number("cycle"));
            EXPECT_EQ(rec.year, row.number("year"));
            EXPECT_EQ(rec.month, row.number("month"));
            EXPECT_EQ(rec.day, row.number("day"));
            zdate date = rec;
            EXPECT_EQ(zdate_to_jdn(&date), rec.jdn);
            EXPECT_EQ(date.day_of_cycle, rec.day_of_cycle);
        } else {
            EXPECT_EQ(rec.day_of_cycle, 0);
            EXPECT_EQ(rec.jdn, 0);
            if (status.starts_with("ERR_PATTERN_") || status == "ERR_TEXT_MISMATCH") {
                EXPECT_TRUE(rec.cycle == 0 && rec.year == 0 && rec.month == 0 && rec.day == 0);
            } else if (pattern.find("%K") == std::string::npos) {
                EXPECT_EQ(rec.cycle, ZUN_DEFAULT_CYCLE);
            }
        }
        zdate exported = stale();
        EXPECT_EQ(zdate_parse(text.c_str(), pattern.c_str(), &exported), result);
        EXPECT_EQ(std::memcmp(&exported, &rec, sizeof rec), 0);

        const std::string message = at_every_size([&](char *out, std::size_t size) {
            return zun_parse_describe(out, size, text.c_str(), pattern.c_str());
        });
        EXPECT_EQ(message, json_string(row["message"]));
        EXPECT_LE(message.size(), 159u);
        if (row["at"] != "-") {
            EXPECT_NE(message.find("byte " + row["at"]), std::string::npos);
        }
        char out[200];
        EXPECT_EQ(zdate_parse_message(out, sizeof out, text.c_str(), pattern.c_str()),
                  static_cast<std::int32_t>(message.size()));
        EXPECT_EQ(std::string(out), message);
        EXPECT_EQ(zdate_parse_message(nullptr, -1, text.c_str(), pattern.c_str()),
                  static_cast<std::int32_t>(message.size()));
    }
}

// A refused text keeps what it gave, for a host that shows it: the fields of
// a text that matched (the cycle 5 when it names none), 0 for those not given.
TEST(Parse, ARefusedTextKeepsTheFieldsItGave) {
    struct Case {
        const char *text, *pattern;
        std::int32_t cycle, year, month, day;
    };
    const Case cases[] = {
        {"540-01-31", "%Y-%m-%d", 5, 540, 1, 31},
        {"3301-540-01-01", "%K-%Y-%m-%d", 3301, 540, 1, 1},
        {"Thursday 540-01-01", "%A %Y-%m-%d", 5, 540, 1, 1},
        {"2035538065", "%J", 5, 0, 0, 0},
        {"540 385", "%Y %j", 5, 540, 0, 0},
    };
    for (const Case &c : cases) {
        zdate rec = stale();
        EXPECT_EQ(zun_parse(c.text, c.pattern, &rec), 0) << c.text;
        EXPECT_TRUE(rec.cycle == c.cycle && rec.year == c.year && rec.month == c.month &&
                    rec.day == c.day && rec.valid == 0)
            << c.text << " gave " << rec.cycle << "-" << rec.year << "-" << rec.month << "-"
            << rec.day;
    }
}

// ---- Date texts read strictly ----------------------------------------------------

// Each text of dates.tsv: zun_check_text_form after the library's reading
// gives the strict status, and the form alone what the column says of a
// text the library reads as a date. A refusal for the form keeps the fields.
TEST(Parse, TheStrictFormOfEveryTextOfTheTable) {
    int texts = 0;
    for (const Row &row : table(ZUN_DATES_FILE)) {
        if (row["kind"] != "text") continue;
        ++texts;
        SCOPED_TRACE("dates.tsv line " + std::to_string(row.line));
        const std::string text = json_string(row["text"]);
        zdate rec = stale();
        zdate_str_to_zdate(text.c_str(), &rec);
        const zdate lenient = rec;
        EXPECT_EQ(zun_check_text_form(text.c_str(), &rec), rec.valid);
        EXPECT_EQ(status_name(rec.error), row["strict"]);
        EXPECT_EQ(rec.valid, row["strict"] == "ERR_NONE" ? 1 : 0);
        EXPECT_TRUE(rec.cycle == lenient.cycle && rec.year == lenient.year &&
                    rec.month == lenient.month && rec.day == lenient.day);
        if (row["status"] == "ERR_NONE") {
            EXPECT_EQ(zun_text_has_date_form(text.c_str()), row["strict"] == "ERR_NONE" ? 1 : 0);
        }
    }
    EXPECT_GT(texts, 49);
}

TEST(Parse, TheFormOfADateText) {
    for (const char *text : {"5-540-1-1", "-5-540-1-1", "540-1-1", "0-0-0", "00540-01-01",
                             "540-1-31", "2147483648-1-1-1", "-0-1-1-1"})
        EXPECT_EQ(zun_text_has_date_form(text), 1) << text;
    for (const char *text : {"", "-", "540", "540-1", "-540-1-1", "5-540-1-1-1", "540-1-", "-540-1",
                             "540--1-1", "540-1-1-", "5-540-1-1-", "540-1-1\n", "+540-1-1",
                             "540-1-1 ", "540-\xd9\xa1-1", "--5-540-1-1"})
        EXPECT_EQ(zun_text_has_date_form(text), 0) << text;
}

// ---- ISO dates and date-times -------------------------------------------------

TEST(Parse, TheIsoDateTimesOfTheTable) {
    const std::vector<Row> &rows = table(ZUN_DATETIMES_FILE);
    ASSERT_FALSE(rows.empty());
    for (const Row &row : rows) {
        SCOPED_TRACE("datetimes.tsv line " + std::to_string(row.line));
        const std::string text = json_string(row["text"]);
        std::int64_t year = -7;
        std::int32_t month = -7, day = -7;
        const int read = zun_read_iso_date_time(text.c_str(), &year, &month, &day);
        EXPECT_EQ(read, row["date"] == "-" ? 0 : 1);
        if (read == 1) {
            char iso[ZUN_ISO_DATE_SIZE];
            zun_write_iso_date(iso, static_cast<std::int32_t>(year), month, day);
            EXPECT_EQ(std::string(iso), row["date"]);
        } else {
            EXPECT_TRUE(year == -7 && month == -7 && day == -7) << "written on a refusal";
        }
    }
}

// Days from 1 March -4800 to the last of year 9999, one in 997 and the first
// and last of every month they meet, as dates and with a time of each form
// after them, give chrono's date; the day after a month's last is refused.
TEST(Parse, IsoDateTimesAgreeWithChrono) {
    const chr::sys_days first{chr::year{-4800} / chr::March / 1};
    const chr::sys_days last{chr::year{9999} / chr::December / 31};
    const char *const times[] = {"",
                                 "T10:00",
                                 " 23:59:60",
                                 "t00:00:00.5",
                                 "T24:00Z",
                                 "T12:30:45,25+05:30",
                                 "T01:02-0800",
                                 "T23:59:59-12"};
    int days = 0;
    for (chr::sys_days d = first; d <= last; d += chr::days{997}) {
        const chr::year_month_day ymd{d};
        for (const chr::year_month_day day :
             {ymd, ymd.year() / ymd.month() / 1,
              chr::year_month_day{ymd.year() / ymd.month() / chr::last}}) {
            const int y = static_cast<int>(day.year());
            const unsigned m = static_cast<unsigned>(day.month()),
                           dd = static_cast<unsigned>(day.day());
            char date[32];
            std::snprintf(date, sizeof date, y >= 0 ? "%04d-%02u-%02u" : "%05d-%02u-%02u", y, m,
                          dd);
            for (const char *time : times) {
                const std::string text = std::string(date) + time;
                std::int64_t year = 0;
                std::int32_t month = 0, mday = 0;
                ASSERT_EQ(zun_read_iso_date_time(text.c_str(), &year, &month, &mday), 1) << text;
                ASSERT_TRUE(year == y && month == static_cast<std::int32_t>(m) &&
                            mday == static_cast<std::int32_t>(dd))
                    << text;
            }
            if (day.day() == chr::year_month_day{day.year() / day.month() / chr::last}.day()) {
                std::snprintf(date, sizeof date, y >= 0 ? "%04d-%02u-%02u" : "%05d-%02u-%02u", y, m,
                              dd + 1);
                std::int64_t year = 0;
                std::int32_t month = 0, mday = 0;
                ASSERT_EQ(zun_read_iso_date_time(date, &year, &month, &mday), 0) << date;
            }
        }
        ++days;
    }
    EXPECT_GT(days, 5000);
}

// ---- The round trip -----------------------------------------------------------

// Every day of cycle 5, the cycle of a text that names none: what zun_format
// writes by a pattern that names a whole date reads back as that day; %a and
// %b are the first three letters of %A and %B, %e is %d with a space for its
// zero. Cycles of their own, by %K, one day in 101 of cycles -3300, -1, 0 and
// 3300.
TEST(Parse, WhatIsFormattedReadsBack) {
    const char *const patterns[] = {"%Y-%m-%d",
                                    "%-d %B %Y",
                                    "%e %b %Y",
                                    "%A, %-d %B %Y",
                                    "%a %Y%m%d",
                                    "%d.%m.%Y %u %L",
                                    "%Y %j",
                                    "%Y%j",
                                    "%J",
                                    "%Q",
                                    "%i",
                                    "%-m/%-d/%Y (%a)",
                                    "%B %e, %Y (%i, %J)"};
    const char *const with_cycle[] = {"%K-%Y-%-m-%-d", "%K %Q", "%J %K", "%K:%Y:%j %A"};
    const auto round_trip = [](const zdate &day, const char *pattern) {
        char text[ZUN_FORMAT_MAX_TEXT + 1];
        if (zun_format(text, sizeof text, pattern, &day) < 0) return false;
        zdate back = stale();
        return zun_parse(text, pattern, &back) == 1 && std::memcmp(&back, &day, sizeof day) == 0;
    };
    zdate day{};
    day.jdn = ZUN_DEFAULT_CYCLE * ZUN_CYCLE_DAYS + ZUN_EPOCH_JDN;
    for (std::int32_t n = 1; n <= ZUN_CYCLE_DAYS; ++n, ++day.jdn) {
        jdn_to_zdate(&day);
        ASSERT_EQ(day.cycle, ZUN_DEFAULT_CYCLE);
        for (const char *pattern : patterns)
            ASSERT_TRUE(round_trip(day, pattern)) << pattern << ", day " << n;
        char full[64], cut[64];
        zun_format(full, sizeof full, "%A|%B|%d", &day);
        zun_format(cut, sizeof cut, "%a|%b|%e", &day);
        const std::string f(full);
        const std::string weekday = f.substr(0, f.find('|'));
        const std::string month = f.substr(weekday.size() + 1, f.rfind('|') - weekday.size() - 1);
        std::string padded = f.substr(f.rfind('|') + 1);
        if (padded[0] == '0') padded[0] = ' ';
        ASSERT_EQ(std::string(cut), weekday.substr(0, 3) + "|" + month.substr(0, 3) + "|" + padded);
    }
    for (const std::int32_t cycle : {-ZUN_MAX_CYCLE, -1, 0, ZUN_MAX_CYCLE}) {
        for (std::int32_t n = 1; n <= ZUN_CYCLE_DAYS; n += 101) {
            day.jdn = cycle * ZUN_CYCLE_DAYS + ZUN_EPOCH_JDN + n - 1;
            jdn_to_zdate(&day);
            for (const char *pattern : with_cycle)
                ASSERT_TRUE(round_trip(day, pattern)) << pattern << ", JDN " << day.jdn;
        }
    }
}

// ---- Messages -----------------------------------------------------------------

TEST(Parse, TheMessageOfABadPattern) {
    const std::string longest(ZUN_FORMAT_MAX_PATTERN, 'x');
    struct Case {
        std::string pattern, message;
    };
    const Case cases[] = {
        {"%Y-%m-%d", ""},
        {"", ""},
        {longest, ""},
        {"%Y-%m-%H", "unknown directive %H at byte 6"},
        {"%-q", "unknown directive %-q at byte 0"},
        {"%Y %-", "unknown directive %- at byte 3"},
        {"%-%", "unknown directive %-% at byte 0"},
        {"%\xff%Y", "unknown directive %\\xff at byte 0"},
        {"%Y%\n", "unknown directive %\\x0a at byte 2"},
        {"%Y %", "the pattern ends with a lone '%' at byte 3"},
        {longest.substr(1) + "%", "the pattern ends with a lone '%' at byte 255"},
        {longest + "x", "pattern longer than 256 bytes"},
        {"%q" + longest, "pattern longer than 256 bytes"},
    };
    for (const Case &c : cases) {
        const std::string message = at_every_size([&](char *out, std::size_t size) {
            return zun_format_describe_pattern(out, size, c.pattern.c_str());
        });
        EXPECT_EQ(message, c.message) << c.pattern;
        EXPECT_LE(message.size(), std::size_t{ZUN_FORMAT_MAX_PATTERN_MESSAGE});
        // The pattern reader says the same of the pattern, whatever the text.
        char parsed[200];
        zun_parse_describe(parsed, sizeof parsed, "540-01-01", c.pattern.c_str());
        if (!c.message.empty()) {
            EXPECT_EQ(std::string(parsed), c.message) << c.pattern;
        }
    }
}

// The hint for a Gregorian date or date-time that a host refused as a zun
// date, with the host's advice; none for any other text; the message cut
// after 159 bytes.
TEST(Parse, TheHintForAGregorianDate) {
    struct Case {
        std::string text, advice, message;
    };
    const std::string long_advice(200, 'a');
    const std::string hinted = "2026-12-25 reads as a Gregorian date: ";
    const Case cases[] = {
        {"2026-12-25", "use --gregorian", "2026-12-25 reads as a Gregorian date: use --gregorian"},
        {"2026-12-25T10:00:00Z", "cast it with ::date::zdate",
         "2026-12-25T10:00:00Z reads as a Gregorian date: cast it with ::date::zdate"},
        {"+10000-01-01", "", "+10000-01-01 reads as a Gregorian date: "},
        {"2026-12-25", long_advice, (hinted + long_advice).substr(0, 159)},
        {"565-12-17", "use --gregorian", ""},
        {"2026-02-29", "use --gregorian", ""},
        {" 2026-12-25", "use --gregorian", ""},
        {"", "use --gregorian", ""},
    };
    for (const Case &c : cases) {
        const std::string message = at_every_size([&](char *out, std::size_t size) {
            return zun_gregorian_hint(out, size, c.text.c_str(), c.advice.c_str());
        });
        EXPECT_EQ(message, c.message) << c.text;
    }
}

}  // namespace
