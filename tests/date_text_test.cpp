// Reading a date text.
#include "date_text.hpp"

#include <climits>
#include <clocale>
#include <cstdlib>
#include <string>

#include "test_support.hpp"

namespace {

struct TextCase {
    std::string text;
    std::int32_t cycle, year, month, day;
    std::int32_t error;  // ERR_NONE for a valid date
};

// Each row is read into a sentinel record: the four date fields as read,
// day_of_cycle and jdn 0, and valid/error as the validation leaves them.
const TextCase READ_TEXTS[] = {
    {"540-1-1", 5, 540, 1, 1, ERR_NONE},
    {"5-540-1-1", 5, 540, 1, 1, ERR_NONE},
    {"-5-540-1-1", -5, 540, 1, 1, ERR_NONE},
    {"3301-1-1-1", 3301, 1, 1, 1, ERR_NONE},
    {"-540-1-1", -540, 540, 1, 1, ERR_NONE},  // the sign of the cycle is also its separator
    {"-540-1", 5, -540, 540, 1, ERR_YEAR_RANGE},
    {"540-1-1-", 540, 1, 1, 0, ERR_DAY_RANGE},
    {"5-540-1-1-", 5, 540, 1, 1, ERR_NONE},
    {"5-540-1-1-2", 5, 540, 1, 1, ERR_NONE},
    {"5--540-1-1", 5, -540, 540, 1, ERR_YEAR_RANGE},
    {"--1-2-3", 0, 1, 2, 3, ERR_NONE},
    {"- 5-540-1-1", 0, 540, 1, 1, ERR_NONE},
    {"5 - 540 - 1 - 1", 5, 540, 1, 1, ERR_NONE},
    {"+540-+1-+1", 5, 540, 1, 1, ERR_NONE},
    {"540x-1y-1z", 5, 540, 1, 1, ERR_NONE},
    {"5-540-1-1abc", 5, 540, 1, 1, ERR_NONE},
    {"5 40-1-1", 5, 5, 1, 1, ERR_NONE},
    {"00540-01-01", 5, 540, 1, 1, ERR_NONE},
    {"0x5-540-1-1", 0, 540, 1, 1, ERR_NONE},
    {"a-b-c", 5, 0, 0, 0, ERR_YEAR_RANGE},
    {"-x-1-1", 0, 0, 1, 1, ERR_YEAR_RANGE},
    {"540-14-1", 5, 540, 14, 1, ERR_MONTH_RANGE},
    {"5-540--1", 5, 540, -1, 1, ERR_MONTH_RANGE},
    {"1-13-1", 5, 1, 13, 1, ERR_NO_MONTH_13},
    {"540-13-29", 5, 540, 13, 29, ERR_NONE},
    {"540-13-30", 5, 540, 13, 30, ERR_DAY_RANGE},
    {"540-1-31", 5, 540, 1, 31, ERR_DAY_RANGE},
    // Numbers beyond 32 bits saturate instead of wrapping into another date.
    {"4294967836-1-1", 5, INT32_MAX, 1, 1, ERR_YEAR_RANGE},
    {"99999999999-1-1", 5, INT32_MAX, 1, 1, ERR_YEAR_RANGE},
    {"2147483648-1-1", 5, INT32_MAX, 1, 1, ERR_YEAR_RANGE},
    {"+2147483648-1-1", 5, INT32_MAX, 1, 1, ERR_YEAR_RANGE},
    {"2147483647-1-1", 5, INT32_MAX, 1, 1, ERR_YEAR_RANGE},
    {"-4294967301-540-1-1", INT32_MIN, 540, 1, 1, ERR_NONE},
    {"-2147483648-540-1-1", INT32_MIN, 540, 1, 1, ERR_NONE},
    {"-2147483649-540-1-1", INT32_MIN, 540, 1, 1, ERR_NONE},
    {"-2147483647-540-1-1", -2147483647, 540, 1, 1, ERR_NONE},
    {"540-1-99999999999999999999", 5, 540, 1, INT32_MAX, ERR_DAY_RANGE},
    {"5-540--99999999999", 5, 540, INT32_MIN, INT32_MAX, ERR_MONTH_RANGE},
    // White space is exactly bytes 9 to 13 and 32.
    {" -5-540-1-1", -5, 5, 540, 1, ERR_MONTH_RANGE},
    {"\t540-\n1-\r1", 5, 540, 1, 1, ERR_NONE},
    {"\v540-\f1-1", 5, 540, 1, 1, ERR_NONE},
    {"5-540-1-1\n", 5, 540, 1, 1, ERR_NONE},
    // Bytes 128 to 255 are neither white space nor digits.
    {"\xA0"
     "540-1-1",
     5, 0, 1, 1, ERR_YEAR_RANGE},
    {"\x85"
     "540-1-1",
     5, 0, 1, 1, ERR_YEAR_RANGE},
    {"540-1-\xB9", 5, 540, 1, 0, ERR_DAY_RANGE},
    {"\x1C"
     "540-1-1",
     5, 0, 1, 1, ERR_YEAR_RANGE},  // a separator control, not white space
    // Long texts read like the short ones.
    {std::string(300, ' ') + "540-1-1", 5, 540, 1, 1, ERR_NONE},
    {std::string(400, '0') + "540-1-1", 5, 540, 1, 1, ERR_NONE},
    {"5-540-1-1" + std::string(500, 'x'), 5, 540, 1, 1, ERR_NONE},
};

// zdate_str_to_zdate of text as a call on a record.
auto read_text(const char *text) {
    return [text](zdate *rec) { return zdate_str_to_zdate(text, rec); };
}

void expect_read(const TextCase &row) {
    const zdate expected{row.cycle, row.year, row.month, row.day, row.error == ERR_NONE ? 1 : 0,
                         row.error, 0,        0};
    EXPECT_TRUE(
        yields_and_leaves(read_text(row.text.c_str()), sentinel_record(), expected.valid, expected))
        << '"' << row.text << '"';
}

TEST(DateText, ReadsEveryTableText) {
    for (const auto &row : READ_TEXTS) expect_read(row);
}

TEST(DateText, EmptyTextAndWrongSeparatorCountChangeOnlyValidAndError) {
    struct Refusal {
        const char *text;
        std::int32_t error;
    };
    const Refusal table[] = {
        {"", ERR_EMPTY_TEXT},
        {nullptr, ERR_EMPTY_TEXT},  // a null text reads as the empty text
        {"5-540", ERR_SEPARATOR_COUNT},
        {"540", ERR_SEPARATOR_COUNT},
        {" ", ERR_SEPARATOR_COUNT},
        {"-5-540-1-1-", ERR_SEPARATOR_COUNT},
        {"1-2-3-4-5-6-7-8-9", ERR_SEPARATOR_COUNT},
        {"------------------------------------------", ERR_SEPARATOR_COUNT},
    };
    for (const auto &row : table) {
        EXPECT_TRUE(refuses(read_text(row.text), sentinel_record(), row.error))
            << (row.text ? row.text : "(null)");
    }
}

TEST(DateText, NullRecordIsRefusedWithoutAWrite) {
    EXPECT_EQ(zdate_str_to_zdate("5-540-1-1", nullptr), 0);
    EXPECT_EQ(zdate_str_to_zdate(nullptr, nullptr), 0);
}

// The classification of bytes follows no locale: the same results after the
// host switches to a national locale (built by the test setup when possible).
TEST(DateText, ResultsDoNotDependOnTheLocale) {
    const char *chosen = nullptr;
    for (const char *name : {"de_DE.ISO-8859-1", "de_DE.UTF-8", "en_US.UTF-8", "C.UTF-8"}) {
        if (std::setlocale(LC_ALL, name) != nullptr) {
            chosen = name;
            break;
        }
    }
    if (chosen == nullptr) GTEST_SKIP() << "no national locale installed";
    SCOPED_TRACE(chosen);
    for (const auto &row : READ_TEXTS) expect_read(row);
    std::setlocale(LC_ALL, "C");
}

// A text read as valid goes straight to the conversions.
TEST(DateText, ValidRecordConvertsAsIs) {
    zdate rec = sentinel_record();
    ASSERT_EQ(zdate_str_to_zdate("5-540-1-1", &rec), 1);
    EXPECT_EQ(zdate_to_jdn(&rec), 2451934);
    std::int32_t y = 0, m = 0, d = 0;
    ASSERT_EQ(zdate_to_ce_date(&rec, &y, &m, &d), 1);
    EXPECT_EQ(y, 2001);
    EXPECT_EQ(m, 1);
    EXPECT_EQ(d, 24);

    // A cycle the text accepts but the conversions refuse.
    ASSERT_EQ(zdate_str_to_zdate("-2147483648-540-1-1", &rec), 1);
    EXPECT_EQ(zdate_to_jdn(&rec), 0);
    EXPECT_EQ(rec.error, ERR_CYCLE_RANGE);
}

// zdate_str_to_zdate reads texts of digits and '-' by a faster way than
// read_date_text, which follows the rules character by character: both must
// leave the same record and result for every text.
::testing::AssertionResult reads_as_the_rules(const std::string &text) {
    const zdate by_rules = [&] {
        zdate rec = sentinel_record();
        rec.valid = zun::engine::read_date_text(text.c_str(), &rec);  // result is valid
        return rec;
    }();
    return yields_and_leaves(read_text(text.c_str()), sentinel_record(), by_rules.valid, by_rules)
           << " for \"" << text << '"';
}

// Every text of up to 6 bytes from digits, '-' and bytes that end or shift a
// field: all forms, signs, empty and long fields, and the bytes around them.
TEST(DateText, ShortTextsReadAsTheRulesSay) {
    const char alphabet[] = {'0', '1', '9', '-', ' ', '+', 'x', '\xB9'};
    std::string text;
    std::int64_t faults = 0;
    for (std::size_t length = 1; length <= 6; ++length) {
        text.assign(length, '0');
        std::size_t count = 1;
        for (std::size_t i = 0; i < length; ++i) count *= sizeof alphabet;
        for (std::size_t n = 0; n < count; ++n) {
            for (std::size_t i = 0, rest = n; i < length; ++i, rest /= sizeof alphabet) {
                text[i] = alphabet[rest % sizeof alphabet];
            }
            const auto check = reads_as_the_rules(text);
            if (!check && ++faults <= 10) ADD_FAILURE() << check.message();
        }
    }
    EXPECT_EQ(faults, 0);
}

// Texts as hosts write them, with fields of 0 to 6 digits (leading zeros,
// values past 9999), 2 to 5 '-', a signed or unsigned cycle, and lengths
// around the 24 bytes up to which the faster way reads.
TEST(DateText, DateLikeTextsReadAsTheRulesSay) {
    std::uint32_t state = 20890;
    const auto next = [&state](std::uint32_t below) {
        state = state * 1664525U + 1013904223U;  // a fixed sequence, the same on every run
        return (state >> 8) % below;
    };
    std::int64_t faults = 0;
    for (int n = 0; n < 100000; ++n) {
        std::string text = next(3) == 0 ? "-" : "";
        const std::uint32_t fields = 3 + next(3);
        for (std::uint32_t f = 0; f < fields; ++f) {
            if (f != 0) text += '-';
            const std::uint32_t digits = next(7);
            for (std::uint32_t d = 0; d < digits; ++d) text += static_cast<char>('0' + next(10));
        }
        if (next(8) == 0)
            text.insert(next(static_cast<std::uint32_t>(text.size()) + 1), 1, "- +x0"[next(5)]);
        const auto check = reads_as_the_rules(text);
        if (!check && ++faults <= 10) ADD_FAILURE() << check.message();
    }
    EXPECT_EQ(faults, 0);
}

}  // namespace
