/* A program outside the project that uses an installed zun: it includes the
 * installed header and calls the six functions, checking stated values. */
#include <stdio.h>
#include <zun.h>

#ifdef ZUN_BUILDING
#error "ZUN_BUILDING is a define of the library's own build; it must not reach users"
#endif
#if defined(ZUN_EXPECT_STATIC) != defined(ZUN_STATIC)
#error "ZUN_STATIC must be defined exactly for the static library"
#endif

/* Failed checks are counted instead of ending the run, so one run reports them all; main turns a
   nonzero count into exit status 1. */
static int failures = 0;

static void check(int ok, const char *what) {
    if (!ok) {
        fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

int main(void) {
    zdate rec = {0};
    int32_t y = 0, m = 0, d = 0;

    /* The parsed date stays in rec, and the next two checks read it, so this call must come first. */
    check(zdate_str_to_zdate("5-540-1-1", &rec) == 1 && rec.valid == 1, "5-540-1-1 is read");
    /* && runs its left side first, so day_of_cycle is read only after the call has filled it. */
    check(zdate_to_jdn(&rec) == 2451934 && rec.day_of_cycle == 196494, "5-540-1-1 is JDN 2451934");
    check(zdate_to_ce_date(&rec, &y, &m, &d) == 1 && y == 2001 && m == 1 && d == 24,
          "5-540-1-1 is 24 January 2001");
    rec.year = 2;
    rec.month = 1;
    check(zmonth_length(&rec) == 28, "month 1 of year 2 has 28 days");
    check(is_long_zun_year(1689) == 1 && is_long_zun_year(1) == 0, "1689 is long, 1 short");
    /* Here jdn is the input: the date fields left by earlier checks are overwritten, and the
       result, 30, is the length of month 12. */
    rec.jdn = 0;
    check(jdn_to_zdate(&rec) == 30 && rec.cycle == 1 && rec.year == 582 && rec.month == 12 &&
              rec.day == 20 && rec.valid == 1,
          "JDN 0 is 1-582-12-20");
    check(zdate_str_to_zdate("1-13-1", &rec) == 0 && rec.error == ERR_NO_MONTH_13,
          "1-13-1 is refused: year 1 has no month 13");

    if (failures != 0) return 1;
    printf("consumer: zun %d.%d.%d works\n", ZUN_VERSION_MAJOR, ZUN_VERSION_MINOR,
           ZUN_VERSION_PATCH);
    return 0;
}
