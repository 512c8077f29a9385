/* Reads a zun date text, prints its JDN and its Gregorian date, and the date a month later. */
#include <stdio.h>
#include <zun.h>
#include <zun_text.h>

int main(int argc, char **argv) {
    zdate rec;
    int32_t y, m, d, moved;
    char why[ZUN_MESSAGE_SIZE];
    /* Both return 1 on success; rec.error says why not (zdate_to_jdn returns the
       JDN itself, and 0 is also a JDN: judge that call by rec.valid). */
    if (!zdate_str_to_zdate(argc > 1 ? argv[1] : "5-540-1-1", &rec) ||
        !zdate_to_ce_date(&rec, &y, &m, &d)) { /* also fills rec.jdn */
        /* Why, in the words of every zun host; the status by its name. */
        zun_describe(why, sizeof why, &rec);
        printf("refused, %s: %s\n", zun_status_name(rec.error), why);
        return 1;
    }
    printf("%d-%d-%d-%d is JDN %d, Gregorian %d-%02d-%02d\n", rec.cycle, rec.year, rec.month,
           rec.day, rec.jdn, y, m, d);
    /* A month on along the calendar: 2 when the day was moved to the last day
       of a shorter month, 0 beyond the last cycle. */
    moved = zdate_add_months(&rec, 1);
    if (moved) {
        printf("a month later: %d-%d-%d-%d%s\n", rec.cycle, rec.year, rec.month, rec.day,
               moved == 2 ? " (moved to the month's last day)" : "");
    }
    return 0;
}
