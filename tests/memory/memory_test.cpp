// Counts the allocations made while library calls run. The program replaces
// the C allocator (forwarding to glibc's own entry points) and the C++
// operators new and delete; a flag, set only around library calls, decides
// whether a call is counted. A control shows that allocations made inside
// another shared object are caught.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "zun.h"

extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *p, std::size_t size);
void *__libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void *p);
}

namespace {
// Atomics, so that no store around a call is optimised away.
std::atomic<bool> counting{false};     // set around the calls under test
std::atomic<long> allocator_calls{0};  // every entry of the allocator while counting
void note() {
    if (counting.load()) ++allocator_calls;
}
}  // namespace

extern "C" {
void *malloc(std::size_t size) {
    note();
    return __libc_malloc(size);
}
void *calloc(std::size_t count, std::size_t size) {
    note();
    return __libc_calloc(count, size);
}
void *realloc(void *p, std::size_t size) {
    note();
    return __libc_realloc(p, size);
}
void free(void *p) {
    note();
    __libc_free(p);
}
void *aligned_alloc(std::size_t alignment, std::size_t size) {
    note();
    return __libc_memalign(alignment, size);
}
void *memalign(std::size_t alignment, std::size_t size) {
    note();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void **out, std::size_t alignment, std::size_t size) {
    note();
    void *p = __libc_memalign(alignment, size);
    if (p == nullptr) return ENOMEM;
    *out = p;
    return 0;
}
}

void *operator new(std::size_t size) {
    note();
    void *p = __libc_malloc(size == 0 ? 1 : size);
    if (p == nullptr) std::abort();  // built without exceptions in mind: no bad_alloc here
    return p;
}
void *operator new[](std::size_t size) { return operator new(size); }
void operator delete(void *p) noexcept {
    note();
    __libc_free(p);
}
void operator delete[](void *p) noexcept { operator delete(p); }
void operator delete(void *p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void *p, std::size_t) noexcept { operator delete(p); }

namespace {

template <class F>
long allocations_during(F &&work) {
    allocator_calls = 0;
    counting = true;
    work();
    counting = false;
    return allocator_calls.load();
}

TEST(Memory, TheCounterSeesAllocationsOfOtherSharedObjects) {
    // strdup allocates inside the C library: the interposed malloc must see it.
    // Called through a volatile pointer, so the compiler cannot drop the pair.
    char *(*volatile duplicate)(const char *) = strdup;
    char *copy = nullptr;
    const long seen = allocations_during([&] { copy = duplicate("5-540-1-1"); });
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "5-540-1-1");
    free(copy);
    EXPECT_GE(seen, 1);
}

TEST(Memory, LibraryCallsAllocateNothing) {
    // Texts of every kind the reader meets, long ones included.
    const std::string long_texts[] = {std::string(300, ' ') + "540-1-1",
                                      std::string(400, '0') + "540-1-1",
                                      "5-540-1-1" + std::string(500, 'x'), std::string(1000, '-')};
    const char *texts[] = {"540-1-1",
                           "5-540-1-1",
                           "-5-540-1-1",
                           "-540-1-1",
                           "540-1-1-",
                           "5-540-1-1-2",
                           "--1-2-3",
                           " -5-540-1-1",
                           "\t540-\n1-\r1",
                           ("\xa0"
                            "540-1-1"),
                           "a-b-c",
                           "540-13-30",
                           "1-13-1",
                           "4294967836-1-1",
                           "-4294967301-540-1-1",
                           "-2147483648-540-1-1",
                           "",
                           "5-540",
                           " "};
    std::int32_t y = 0, m = 0, d = 0;
    std::int64_t checksum = 0;  // keeps the calls from being dropped
    const long seen = allocations_during([&] {
        zdate rec{};
        for (const char *t : texts) {
            checksum += zdate_str_to_zdate(t, &rec);
            checksum += zdate_to_ce_date(&rec, &y, &m, &d);
        }
        for (const auto &t : long_texts) checksum += zdate_str_to_zdate(t.c_str(), &rec);
        checksum += zdate_str_to_zdate(nullptr, &rec) + zdate_str_to_zdate("540-1-1", nullptr);
        // Records across the whole range, valid and not; every JDN kind.
        for (std::int32_t cycle = -3301; cycle <= 3301; cycle += 97) {
            for (std::int32_t year = -1; year <= 1690; year += 13) {
                for (std::int32_t month = 0; month <= 14; ++month) {
                    rec = {cycle, year, month, 15, 0, 0, 0, 0};
                    checksum += zmonth_length(&rec) + is_long_zun_year(year);
                    checksum += zdate_to_jdn(&rec);
                    checksum += zdate_to_ce_date(&rec, &y, &m, &d);
                }
            }
        }
        for (std::int64_t jdn = INT32_MIN; jdn <= INT32_MAX; jdn += 104729) {
            rec.jdn = static_cast<std::int32_t>(jdn);
            checksum += jdn_to_zdate(&rec);
        }
        // The calendar arithmetic on the same kinds of records, moved by counts
        // small and large (beyond the cycles too), and spans between them.
        const std::int32_t counts[] = {0, 1, -1, 13, -20890, 100000000, INT32_MIN, INT32_MAX};
        for (std::int32_t cycle = -3301; cycle <= 3301; cycle += 367) {
            for (std::int32_t year = -1; year <= 1690; year += 131) {
                for (std::int32_t month = 0; month <= 14; month += 2) {
                    for (const std::int32_t n : counts) {
                        zdate from = {cycle, year, month, 30, 0, 0, 0, 0};
                        zdate to = {-cycle, 1690 - year, 14 - month, 1, 0, 0, 0, 0};
                        zdate moved = from;
                        std::int32_t span = 0;
                        checksum += zdate_add_days(&moved, n) + moved.jdn;
                        moved = from;
                        checksum += zdate_add_months(&moved, n) + moved.jdn;
                        moved = from;
                        checksum += zdate_add_years(&moved, n) + moved.jdn;
                        checksum += zdate_months_between(&from, &to, &span) + span;
                        checksum += zdate_years_between(&from, &to, &span) + span;
                    }
                }
            }
        }
    });
    EXPECT_EQ(seen, 0) << "allocator entries during library calls";
    EXPECT_NE(checksum, 0);
}

}  // namespace

int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
