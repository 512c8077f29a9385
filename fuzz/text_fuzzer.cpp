// Fuzzes zdate_str_to_zdate with arbitrary bytes (a NUL-terminated copy of the
// input) and checks what must hold for every text, not particular values: the
// result equals valid; error is a reading code; the two faults of the text
// itself change only valid and error; a read text leaves day_of_cycle and jdn
// at 0 and reads no field of the record; a valid record then converts, or is
// refused only for its cycle or for lying before the first Gregorian day; and
// the reader's fast path for plain texts gives what the full reader gives.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common_era.hpp"  // FIRST_CE_JDN
#include "date_text.hpp"   // read_date_text
#include "day_number.hpp"  // EPOCH_JDN, MAX_CYCLE
#include "fuzz_check.hpp"
#include "fuzz_record.hpp"
#include "rules.hpp"
#include "zun.h"

using zun::engine::CYCLE_DAYS;
using zun::engine::EPOCH_JDN;
using zun::engine::FIRST_CE_JDN;
using zun::engine::MAX_CYCLE;

using zun_fuzz::same;

namespace {

// Two fillings of the record: the outcome must not depend on what it held.
constexpr zdate FILL_A = {111, 222, 333, 444, 555, 666, 777, 888};
constexpr zdate FILL_B = {-1, -2, -3, -4, 1, 0, -7, -8};

bool same_date(const zdate &a, const zdate &b) {
    return a.cycle == b.cycle && a.year == b.year && a.month == b.month && a.day == b.day;
}

// After a valid reading: the conversions accept the date or refuse it only
// with ERR_CYCLE_RANGE or ERR_CE_RANGE, and the JDN leads back to the date.
void check_conversions(const zdate &read) {
    zdate r = read;
    const std::int32_t jdn = zdate_to_jdn(&r);
    FUZZ_CHECK(same_date(r, read));
    const bool cycle_ok = read.cycle >= -MAX_CYCLE && read.cycle <= MAX_CYCLE;
    if (!cycle_ok) {
        FUZZ_CHECK(r.valid == 0 && r.error == ERR_CYCLE_RANGE && jdn == 0);
        FUZZ_CHECK(r.day_of_cycle == 0 && r.jdn == 0);
    } else {
        FUZZ_CHECK(r.valid == 1 && r.error == ERR_NONE && r.jdn == jdn);
        FUZZ_CHECK(r.day_of_cycle >= 1 && r.day_of_cycle <= CYCLE_DAYS);
        FUZZ_CHECK(std::int64_t{jdn} == std::int64_t{EPOCH_JDN} +
                                            std::int64_t{read.cycle} * CYCLE_DAYS + r.day_of_cycle -
                                            1);
        zdate back{};
        back.jdn = jdn;
        jdn_to_zdate(&back);
        FUZZ_CHECK(same_date(back, read) && back.day_of_cycle == r.day_of_cycle);
    }

    zdate c = read;
    std::int32_t y = -1, m = -1, d = -1;
    const std::int32_t ok = zdate_to_ce_date(&c, &y, &m, &d);
    FUZZ_CHECK(same_date(c, read) && ok == c.valid);
    if (!cycle_ok) {
        FUZZ_CHECK(c.error == ERR_CYCLE_RANGE);
    } else if (r.jdn < FIRST_CE_JDN) {
        FUZZ_CHECK(c.error == ERR_CE_RANGE && c.jdn == r.jdn && c.day_of_cycle == r.day_of_cycle);
    } else {
        FUZZ_CHECK(ok == 1 && c.error == ERR_NONE && c.jdn == r.jdn);
        FUZZ_CHECK(m >= 1 && m <= 12 && d >= 1 && d <= 31);
    }
    if (ok == 0) FUZZ_CHECK(y == -1 && m == -1 && d == -1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::vector<char> text(data, data + size);
    text.push_back('\0');

    zdate a = FILL_A;
    const std::int32_t result = zdate_str_to_zdate(text.data(), &a);
    FUZZ_CHECK(result == a.valid);
    FUZZ_CHECK(result == 0 || result == 1);
    // The fast reading of plain texts and the character-by-character one agree.
    zdate c = FILL_A;
    FUZZ_CHECK(zun::engine::read_date_text(text.data(), &c) == result && same(a, c));
    FUZZ_CHECK((a.error == ERR_NONE) == (a.valid == 1));
    FUZZ_CHECK(a.error == ERR_NONE || a.error == ERR_YEAR_RANGE || a.error == ERR_MONTH_RANGE ||
               a.error == ERR_NO_MONTH_13 || a.error == ERR_DAY_RANGE ||
               a.error == ERR_EMPTY_TEXT || a.error == ERR_SEPARATOR_COUNT);

    // The faults of the text itself, judged here by the text up to its NUL.
    const std::size_t length = std::strlen(text.data());
    std::size_t separators = 0;
    for (std::size_t i = 0; i < length; ++i) separators += text[i] == '-' ? 1 : 0;
    if (length == 0) {
        FUZZ_CHECK(a.error == ERR_EMPTY_TEXT);
    } else if (separators < 2 || separators > 4) {
        FUZZ_CHECK(a.error == ERR_SEPARATOR_COUNT);
    } else {
        FUZZ_CHECK(a.error != ERR_EMPTY_TEXT && a.error != ERR_SEPARATOR_COUNT);
    }

    zdate b = FILL_B;
    FUZZ_CHECK(zdate_str_to_zdate(text.data(), &b) == result);
    if (a.error == ERR_EMPTY_TEXT || a.error == ERR_SEPARATOR_COUNT) {
        // Only valid and error changed.
        zdate expect_a = FILL_A, expect_b = FILL_B;
        expect_a.valid = expect_b.valid = 0;
        expect_a.error = expect_b.error = a.error;
        FUZZ_CHECK(same(a, expect_a) && same(b, expect_b));
        return 0;
    }
    // A read text: day_of_cycle and jdn are 0, and nothing of the record was read.
    FUZZ_CHECK(a.day_of_cycle == 0 && a.jdn == 0);
    FUZZ_CHECK(same(a, b));
    if (a.valid == 1) check_conversions(a);
    return 0;
}
