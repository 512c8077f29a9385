// zun_describe of zun_text.h, the one description of a refusal that every
// host gives: the shared table of refusals (messages.tsv), met as a host meets
// each one (a text read strictly, fields, a JDN), with the library's status
// and zun_describe's words at every buffer size; the codes that the table
// leaves out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "fixture_table.hpp"
#include "zun.h"
#include "zun_format.h"
#include "zun_parse.h"
#include "zun_text.h"

namespace {

using zun_fixture::json_string;
using zun_fixture::Row;

// Bytes past a buffer's size that zun_describe must leave alone.
constexpr std::size_t GUARD = 16;
constexpr unsigned char UNTOUCHED = 0xA5;

// What zun_describe says of rec, checked at every size from 0 to its length
// + 1 as snprintf's contract asks: the same length each time, nothing written
// at or past size, a NUL-ended prefix of the whole; and within
// ZUN_MESSAGE_SIZE.
std::string described(const zdate &rec) {
    char whole[ZUN_MESSAGE_SIZE];
    const std::size_t length = zun_describe(whole, sizeof whole, &rec);
    EXPECT_LT(length, std::size_t{ZUN_MESSAGE_SIZE});
    EXPECT_EQ(std::strlen(whole), length);
    EXPECT_EQ(zun_describe(nullptr, 0, &rec), length);
    for (std::size_t size = 1; size <= length + 1; ++size) {
        std::vector<unsigned char> buffer(size + GUARD, UNTOUCHED);
        char *out = reinterpret_cast<char *>(buffer.data());
        EXPECT_EQ(zun_describe(out, size, &rec), length) << "size " << size;
        for (std::size_t i = size; i < buffer.size(); ++i)
            EXPECT_EQ(buffer[i], UNTOUCHED) << "byte " << i << " written, size " << size;
        EXPECT_EQ(std::string(out), std::string(whole, std::min(length, size - 1)))
            << "size " << size;
    }
    return std::string(whole, length);
}

std::string name_of(std::int32_t error) {
    const char *name = zun_status_name(error);
    return name != nullptr ? name : "code " + std::to_string(error);
}

std::int32_t field(const Row &row, const char *name) {
    return static_cast<std::int32_t>(row.number(name));
}

// A record as a host that takes fields fills it, every other field stale.
zdate fields_of(const Row &row) {
    zdate rec;
    std::memset(&rec, 0x55, sizeof rec);
    rec.cycle = field(row, "cycle");
    rec.year = field(row, "year");
    rec.month = field(row, "month");
    rec.day = field(row, "day");
    return rec;
}

// What the library makes of a good date whose refusal the row names: its
// Gregorian date (ERR_CE_RANGE) is asked for.
void ask_gregorian(zdate &rec) {
    std::int32_t year = 0, month = 0, day = 0;
    EXPECT_EQ(zdate_to_ce_date(&rec, &year, &month, &day), 0);
}

const std::vector<Row> &messages() {
    static const std::vector<Row> rows = zun_fixture::read_table(ZUN_MESSAGES_FILE);
    return rows;
}

// ---- The shared table ------------------------------------------------------------------

// Each row as a host meets it, and what zun_describe says of the record the
// library refused:
//   the text, read strictly as hosts read it (zdate_str_to_zdate, then
//     zun_check_text_form), then converted (zdate_to_jdn) as a host converts
//     every date it reads, and for ERR_CE_RANGE its Gregorian date asked for;
//   the fields, converted by zdate_to_jdn, and the Gregorian date the same way;
//   the JDN, whose date (jdn_to_zdate) a host refuses beyond the cycles as
//     zdate_to_jdn does.
TEST(Describe, EveryRowOfTheTableAsEachHostMeetsIt) {
    ASSERT_FALSE(messages().empty());
    for (const Row &row : messages()) {
        SCOPED_TRACE("messages.tsv line " + std::to_string(row.line));
        const std::string status = row["status"];
        const std::string message = json_string(row["message"]);
        const bool has_fields = row["cycle"] != "-";
        EXPECT_TRUE(row["text"] != "-" || has_fields);
        if (status == "ERR_CE_RANGE") {
            EXPECT_NE(row["jdn"], "-");
        }
        if (row["jdn"] != "-") {
            EXPECT_TRUE(status == "ERR_CE_RANGE" || status == "ERR_CYCLE_RANGE");
        }

        if (row["text"] != "-") {
            SCOPED_TRACE("the text");
            const std::string text = json_string(row["text"]);
            zdate rec;
            std::memset(&rec, 0x55, sizeof rec);
            if (zdate_str_to_zdate(text.c_str(), &rec) == 1) {
                EXPECT_EQ(zun_check_text_form(text.c_str(), &rec), 1)
                    << "a text of the strict form";
                zdate_to_jdn(&rec);
                if (rec.valid == 1) ask_gregorian(rec);
            }
            EXPECT_EQ(name_of(rec.error), status);
            if (has_fields) {
                EXPECT_EQ(rec.cycle, field(row, "cycle"));
                EXPECT_EQ(rec.year, field(row, "year"));
                EXPECT_EQ(rec.month, field(row, "month"));
                EXPECT_EQ(rec.day, field(row, "day"));
            }
            if (status == "ERR_CE_RANGE") {
                EXPECT_EQ(rec.jdn, row.number("jdn"));
            }
            EXPECT_EQ(described(rec), message);
        }

        if (has_fields) {
            SCOPED_TRACE("the fields");
            zdate rec = fields_of(row);
            zdate_to_jdn(&rec);
            if (status == "ERR_CE_RANGE") {
                EXPECT_EQ(rec.valid, 1);
                EXPECT_EQ(rec.jdn, row.number("jdn"));
                ask_gregorian(rec);
            }
            EXPECT_EQ(rec.valid, 0);
            EXPECT_EQ(name_of(rec.error), status);
            EXPECT_EQ(described(rec), message);
        }

        if (row["jdn"] != "-") {
            SCOPED_TRACE("the JDN");
            zdate rec;
            std::memset(&rec, 0x55, sizeof rec);
            rec.jdn = field(row, "jdn");
            jdn_to_zdate(&rec);
            EXPECT_EQ(rec.cycle, field(row, "cycle"));
            EXPECT_EQ(rec.year, field(row, "year"));
            EXPECT_EQ(rec.month, field(row, "month"));
            EXPECT_EQ(rec.day, field(row, "day"));
            // jdn_to_zdate names every 32-bit JDN's date; the cycles that
            // convert are judged by zdate_to_jdn.
            zdate_to_jdn(&rec);
            if (status == "ERR_CE_RANGE") ask_gregorian(rec);
            EXPECT_EQ(name_of(rec.error), status);
            EXPECT_EQ(described(rec), message);
        }
    }
}

// Every status of zun.h's list that a host meets has rows; ERR_NONE is no
// refusal, and no host takes a day of the cycle, so ERR_DAY_OF_CYCLE_RANGE
// has none.
TEST(Describe, TheTableHoldsEveryStatusThatAHostMeets) {
    std::set<std::string> listed, in_table;
#define ZUN_LISTED_(value, name, message) listed.insert(#name);
    ZUN_STATUS_LIST(ZUN_LISTED_)
#undef ZUN_LISTED_
    listed.erase("ERR_NONE");
    listed.erase("ERR_DAY_OF_CYCLE_RANGE");
    for (const Row &row : messages()) in_table.insert(row["status"]);
    EXPECT_EQ(in_table, listed);
}

// The codes that no host meets as a refused date: the day of the cycle, no
// refusal at all, a code of the formatter's list (which hosts describe
// through zun_parse.h) and a value that names no status.
TEST(Describe, CodesBeyondTheTable) {
    struct Case {
        std::int32_t error, day_of_cycle;
        const char *message;
    };
    const Case cases[] = {
        {ERR_DAY_OF_CYCLE_RANGE, 0, "day 0 of the cycle is outside 1 to 616894"},
        {ERR_DAY_OF_CYCLE_RANGE, 616895, "day 616895 of the cycle is outside 1 to 616894"},
        {ERR_NONE, 1, "no error"},
        {5, 1, "status 5"},
        {INT32_MIN, 1, "status -2147483648"},
    };
    for (const Case &c : cases) {
        const zdate rec{5, 540, 1, 1, 0, c.error, c.day_of_cycle, 0};
        EXPECT_EQ(described(rec), c.message) << c.error;
    }
    const zdate form{5, 540, 1, 1, 0, ERR_TEXT_FORM, 0, 0};
    EXPECT_EQ(described(form), "status " + std::to_string(ERR_TEXT_FORM));
}

}  // namespace
