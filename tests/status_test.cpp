/*
 * Checks that set_error returns 0 and changes only valid and error, and pins the status codes'
 * numbers.
 */
#include "status.hpp"

#include "test_support.hpp"

using zun::engine::set_error;

TEST(SetError, StoresTheCodeClearsValidAndWritesNothingElse) {
    for (std::int32_t code : {ERR_YEAR_RANGE, ERR_DAY_RANGE, ERR_CYCLE_RANGE, ERR_CE_RANGE}) {
        const auto set_code = [code](zdate *rec) { return set_error(rec, code); };
        // The sentinel's valid starts at 7105, so a skipped clear shows up.
        EXPECT_TRUE(refuses(set_code, sentinel_record(), code));
    }
}

// The values skip 5, 7 and 11; closing those gaps fails here.
TEST(StatusCodes, KeepTheirPublishedValues) {
    EXPECT_EQ(ERR_NONE, 0);
    EXPECT_EQ(ERR_YEAR_RANGE, 1);
    EXPECT_EQ(ERR_MONTH_RANGE, 2);
    EXPECT_EQ(ERR_NO_MONTH_13, 3);
    EXPECT_EQ(ERR_DAY_RANGE, 4);
    EXPECT_EQ(ERR_CYCLE_RANGE, 6);
    EXPECT_EQ(ERR_DAY_OF_CYCLE_RANGE, 8);
    EXPECT_EQ(ERR_EMPTY_TEXT, 9);
    EXPECT_EQ(ERR_SEPARATOR_COUNT, 10);
    EXPECT_EQ(ERR_CE_RANGE, 12);
}
