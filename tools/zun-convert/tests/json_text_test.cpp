// zun-convert writes its JSON itself; it must be the very bytes that
// nlohmann-json's dump(-1, ' ', true, replace) writes: the strings of its
// inputs for any bytes they hold, and the objects of --month --json.
#include "json_text.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "convert.hpp"
#include "month.hpp"

namespace zun_convert {
namespace {

std::string library_json(const std::string &text) {
    return nlohmann::json(text).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

std::string tool_json(const std::string &text) {
    std::vector<char> buffer(json_string_room(text.size()));
    Cursor cursor(buffer.data(), buffer.size());
    put_json_string(cursor, text);
    return std::string(buffer.data(), cursor.position());
}

// Counts the texts that differ, and shows the first few.
class Comparison {
   public:
    void check(const std::string &text) {
        const std::string want = library_json(text);
        const std::string got = tool_json(text);
        ++count_;
        if (got == want) return;
        if (++differ_ <= 5) {
            ADD_FAILURE() << "bytes " << ::testing::PrintToString(text) << ": got " << got
                          << ", the library writes " << want;
        }
    }
    ~Comparison() { EXPECT_EQ(differ_, 0) << "of " << count_ << " texts"; }

   private:
    long count_ = 0;
    long differ_ = 0;
};

std::string bytes(std::initializer_list<int> list) {
    std::string text;
    for (const int b : list) text += static_cast<char>(b);
    return text;
}

TEST(JsonText, HostileTexts) {
    const std::vector<std::string> texts = {
        "",
        "540-1-1",
        "540-1-1\"\\\"\\\\\x7f\x1b[31m\x08",
        std::string("\0", 1),
        std::string("5-540\0-1-1", 10),
        "\b\t\n\v\f\r\x1f /",
        "caf\xc3\xa9",       // U+00E9
        "\xe2\x82\xac",      // U+20AC
        "\xf0\x9f\x98\x80",  // U+1F600: a pair of surrogates
        "\xf4\x8f\xbf\xbf",  // U+10FFFF, the last code point
        "\xef\xbf\xbd",      // U+FFFD itself
        "\xef\xbb\xbf"
        "540-1-1",                   // a byte order mark
        "\xc2\x80\xc2\x9f",          // C1 controls
        "\xc0\xaf",                  // overlong '/'
        "\xe0\x80\xaf",              // overlong, three bytes
        "\xf0\x80\x80\xaf",          // overlong, four bytes
        "\xed\xa0\x80",              // a lone high surrogate
        "\xed\xbf\xbf",              // a lone low surrogate
        "\xed\xa0\xbd\xed\xb8\x80",  // a surrogate pair in UTF-8 (CESU)
        "\xf4\x90\x80\x80",          // above U+10FFFF
        "\xf5\x80\x80\x80",
        "\xff\xfe\xfd",
        "\x80\xbf",  // continuation bytes alone
        "\xe2\x82",  // cut off by the end
        "\xf0\x9f\x98",
        "\xe2\x82"
        "540",  // broken off by ASCII
        "\xe2"
        "\xf0\x9f\x98\x80",  // broken off by a lead byte
        "\xc3\xa9\xe9\xc3",
    };
    Comparison comparison;
    for (const std::string &text : texts) comparison.check(text);
}

TEST(JsonText, EveryTextOfOneOrTwoBytes) {
    Comparison comparison;
    for (int a = 0; a < 256; ++a) {
        comparison.check(bytes({a}));
        for (int b = 0; b < 256; ++b) comparison.check(bytes({a, b}));
    }
}

// Every lead byte of a three- or four-byte sequence (and the bytes beyond)
// before every pair of bytes, with a third when the lead asks for one.
TEST(JsonText, EveryLongLeadBeforeEveryPair) {
    Comparison comparison;
    for (int lead = 0xe0; lead <= 0xf7; ++lead) {
        for (int b = 0x00; b < 0x100; ++b) {
            for (int c = 0x00; c < 0x100; ++c) {
                comparison.check(bytes({lead, b, c}));
                if (lead >= 0xf0) comparison.check(bytes({lead, b, c, 0xbf}));
            }
        }
    }
}

// Random texts over the bytes that matter to the escaping and to UTF-8.
TEST(JsonText, RandomTexts) {
    const std::string alphabet =
        bytes({0x00, 0x08, 0x09, 0x0a, 0x0d, 0x1f, 0x20, '"',  '-',  '5',  '\\', 0x7e,
               0x7f, 0x80, 0x8f, 0x90, 0x9f, 0xa0, 0xbf, 0xc0, 0xc1, 0xc2, 0xdf, 0xe0,
               0xe1, 0xec, 0xed, 0xee, 0xef, 0xf0, 0xf1, 0xf3, 0xf4, 0xf5, 0xff});
    std::mt19937 random(2001);
    std::uniform_int_distribution<std::size_t> length(0, 16);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    Comparison comparison;
    for (int k = 0; k < 200000; ++k) {
        std::string text(length(random), '\0');
        for (char &c : text) c = alphabet[pick(random)];
        comparison.check(text);
    }
}

// The objects of --month --json, parsed by the library and written again, are
// the bytes the tool wrote, their members in the order that the manual page
// gives: months of long and short years, month 13, negative and outermost
// cycles, days before the first Gregorian date (null), --add with and without
// a clamp, a JDN, and inputs with bytes that must be escaped or replaced.
TEST(JsonText, MonthObjects) {
    struct Case {
        std::string input;
        bool jdn;
        std::optional<Duration> add;
    };
    const std::vector<Case> cases = {
        {"1-495-1-20", false, {}},
        {"5-540-1-1", false, {}},
        {"5-540-13-29", false, {}},
        {"5-541-12-1", false, {}},
        {"-5-540-1-1", false, {}},
        {"3300-1689-13-1", false, {}},
        {"-3300-1-1-1", false, {}},
        {"5-540-13-29", false, Duration{1, 0, 0}},
        {"5-540-1-1", false, Duration{0, 1, -3}},
        {"0", true, {}},
        {"-1000000000", true, {}},
        {"540-1-1\"\\\x01\x7f\xc3\xa9\xf0\x9f\x98\x80", false, {}},
        {"540-1-1\xff\xe2\x82", false, {}},
    };
    const std::vector<std::string> members = {"input", "status", "code",   "cycle",    "year",
                                              "month", "day",    "length", "long_year"};
    const std::vector<std::string> day_members = {"day", "date", "day_of_cycle", "jdn",
                                                  "gregorian"};
    auto keys = [](const nlohmann::ordered_json &object) {
        std::vector<std::string> list;
        for (const auto &item : object.items()) list.push_back(item.key());
        return list;
    };
    for (const Case &test : cases) {
        Options options;
        options.json = options.month = true;
        options.jdn = test.jdn;
        options.lenient = true;  // the bytes after the day are read past, as the library reads
        options.add = test.add;
        Output output;
        ASSERT_TRUE(print_month(output, test.input, test.input.c_str(), options))
            << ::testing::PrintToString(test.input);
        const std::string line(output.held());
        ASSERT_FALSE(line.empty());
        ASSERT_EQ(line.back(), '\n');
        const auto parsed = nlohmann::ordered_json::parse(line);
        EXPECT_EQ(parsed.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace) + "\n",
                  line);
        std::vector<std::string> want = members;
        if (test.add) want.push_back("clamped");
        want.push_back("days");
        EXPECT_EQ(keys(parsed), want) << line;
        ASSERT_EQ(parsed["days"].size(), parsed["length"].get<std::size_t>()) << line;
        for (const auto &day : parsed["days"]) EXPECT_EQ(keys(day), day_members) << line;
    }
}

}  // namespace
}  // namespace zun_convert
