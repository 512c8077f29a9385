/*
 * zun_gregorian.h: the Julian Day Number (JDN) of a proleptic Gregorian date,
 * for hosts that read Gregorian dates. The library converts a JDN to a
 * Gregorian date only; the way back is this one computation, shared by every
 * host that needs it.
 *
 * Header-only: static inline functions, so nothing is added to the library's
 * exported symbols. Valid C99 and C++.
 *
 * Years are astronomical (year 0 is the year before year 1, -4713 the year of
 * JDN 0), and the Gregorian leap rules hold for every year.
 */
#ifndef ZUN_GREGORIAN_H
#define ZUN_GREGORIAN_H

#include <stdint.h>

/* An era is 400 Gregorian years: 97 leap years, 146097 days, the same for
 * every era. Era 0 begins on 1 March of year 0, JDN 1721120, so that each year
 * of an era ends with its leap day. */
#define ZUN_GREGORIAN_ERA_YEARS 400
#define ZUN_GREGORIAN_ERA_DAYS 146097
#define ZUN_GREGORIAN_ERA_0_JDN 1721120

/*
 * The years for which zun_gregorian_to_jdn is exact and every step fits in
 * 64 bits: -ZUN_GREGORIAN_MAX_YEAR to ZUN_GREGORIAN_MAX_YEAR. The largest
 * magnitude of a step is that of era * 146097 with |era| <= 2.5e16 / 400 + 1,
 * below 9.14e18 (64 bits hold 9.22e18). Every 32-bit JDN lies within years
 * -5884323 to 5874898, far inside.
 */
#define ZUN_GREGORIAN_MAX_YEAR INT64_C(25000000000000000)

/* 1 when the year has 29 February: divisible by 4, and not by 100 unless by 400. */
static inline int zun_gregorian_is_leap_year(int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

/* The days of a month (1 to 12) of a year: 28 to 31. */
static inline int32_t zun_gregorian_month_length(int64_t year, int32_t month) {
    static const int32_t DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && zun_gregorian_is_leap_year(year)) return 29;
    return DAYS[month - 1];
}

/*
 * The JDN of a Gregorian date: a year within +-ZUN_GREGORIAN_MAX_YEAR, a
 * month 1 to 12 and a day 1 to the month's length. The date is counted from
 * 1 March of year 0: whole eras first, then the year within its era, then the
 * day within its year. Ranges are those of the steps for such dates.
 */
static inline int64_t zun_gregorian_to_jdn(int64_t year, int32_t month, int32_t day) {
    /* The year that began on the 1 March before the date: January and
     * February belong to the year before. [-MAX_YEAR - 1, MAX_YEAR] */
    const int64_t year_from_march = month <= 2 ? year - 1 : year;
    /* Floor division by 400, so that years before 0 fall into negative eras.
     * [-MAX_YEAR / 400 - 1, MAX_YEAR / 400] */
    const int64_t era =
        (year_from_march >= 0 ? year_from_march : year_from_march - (ZUN_GREGORIAN_ERA_YEARS - 1)) /
        ZUN_GREGORIAN_ERA_YEARS;
    /* [0, 399] */
    const int64_t year_of_era = year_from_march - era * ZUN_GREGORIAN_ERA_YEARS;
    /* March is 0, February 11. [0, 11] */
    const int64_t month_from_march = (month + 9) % 12;
    /* Months from March on have 31, 30, 31, 30, 31 days, five by five (153
     * days); (153 * m + 2) / 5 is the days of the m months before. [0, 365] */
    const int64_t day_of_year = (153 * month_from_march + 2) / 5 + day - 1;
    /* 365 days a year, a leap day every 4 years but every 100th. [0, 146096] */
    const int64_t day_of_era =
        year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    /* |.| < 9.14e18 */
    return era * ZUN_GREGORIAN_ERA_DAYS + day_of_era + ZUN_GREGORIAN_ERA_0_JDN;
}

#endif /* ZUN_GREGORIAN_H */
