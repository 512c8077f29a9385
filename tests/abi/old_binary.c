/* A program as it was built against release 1.0.0: it calls the six functions
 * through references without a version node, as the 1.0.0 library had none.
 * Run on a later libzun.so.1, each reference must bind to the function of
 * version ZUN_1.0 and give the results it gave, and the library found must be
 * the later one (it has zdate_add_days). Exits 0 when all of it holds, 1 when
 * a call is wrong, 2 when the library found lacks zdate_add_days. */
#define _GNU_SOURCE /* dlvsym */
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "zun.h"

static int failures = 0;

static void check(int ok, const char *what) {
    if (!ok) {
        printf("FAIL %s\n", what);
        ++failures;
    }
}

typedef int32_t (*record_fn)(zdate *);
typedef int32_t (*add_fn)(zdate *, int32_t);

/* A function's address as dlsym and dlvsym hand it over (ISO C has no
 * conversion from an object pointer to a function pointer: copied). */
static void (*as_function(void *symbol))(void) {
    void (*fn)(void) = NULL;
    memcpy(&fn, &symbol, sizeof fn);
    return fn;
}

int main(void) {
    zdate rec;
    int32_t y = 0, m = 0, d = 0;

    memset(&rec, 0, sizeof rec);
    check(zdate_str_to_zdate("5-540-1-1", &rec) == 1, "5-540-1-1 reads");
    check(zdate_to_jdn(&rec) == 2451934 && rec.day_of_cycle == 196494, "5-540-1-1 is JDN 2451934");
    check(zdate_to_ce_date(&rec, &y, &m, &d) == 1 && y == 2001 && m == 1 && d == 24,
          "5-540-1-1 is 24 January 2001");
    check(zmonth_length(&rec) == 30, "month 1 of year 540 has 30 days");
    check(is_long_zun_year(540) == 1 && is_long_zun_year(1) == 0, "540 is long, 1 is short");
    memset(&rec, 0, sizeof rec);
    check(jdn_to_zdate(&rec) == 30 && rec.cycle == 1 && rec.year == 582 && rec.month == 12 &&
              rec.day == 20,
          "JDN 0 is 1-582-12-20");

    /* The unversioned reference bound to the definition of version ZUN_1.0 (the
     * program is position independent: the address is the one bound, not a
     * stub of its own). */
    const record_fn bound = zdate_to_jdn;
    const record_fn versioned =
        (record_fn)as_function(dlvsym(RTLD_DEFAULT, "zdate_to_jdn", "ZUN_1.0"));
    if (versioned == NULL) {
        printf("the library found has no zdate_to_jdn@ZUN_1.0\n");
        return 2;
    }
    check(bound == versioned, "zdate_to_jdn is bound to zdate_to_jdn@ZUN_1.0");

    /* The library found is the later one: a function that 1.0.0 lacked. */
    const add_fn add_days = (add_fn)as_function(dlsym(RTLD_DEFAULT, "zdate_add_days"));
    if (add_days == NULL) {
        printf("the library found has no zdate_add_days\n");
        return 2;
    }
    zdate next = {5, 540, 1, 1, 0, 0, 0, 0};
    check(add_days(&next, 1) == 1 && next.jdn == 2451935 && next.day == 2, "5-540-1-1 + 1 day");

    printf("%s: %d failures\n", failures == 0 ? "PASS" : "FAIL", failures);
    return failures == 0 ? 0 : 1;
}
