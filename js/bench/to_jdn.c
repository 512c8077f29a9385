/*
 * How long one zdate_to_jdn call takes through the native shared library, for
 * comparison with the JavaScript package (js/bench/to_jdn.js runs both).
 * Converts day 1 of month 1 of every year of cycle 5, round after round.
 * Usage: zun_js_bench_native [CALLS]. Prints the nanoseconds a call.
 */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include "zun.h"

static double now_ns(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e9 + (double)t.tv_nsec;
}

int main(int argc, char **argv) {
    const long calls = argc > 1 ? strtol(argv[1], NULL, 10) : 20000000L;
    if (calls <= 0) {
        fprintf(stderr, "usage: %s [CALLS]\n", argv[0]);
        return 2;
    }
    zdate rec = {5, 1, 1, 1, 0, 0, 0, 0};
    int64_t sum = 0;
    const double start = now_ns();
    for (long k = 0; k < calls; ++k) {
        rec.year = (int32_t)(k % 1689) + 1;
        sum += zdate_to_jdn(&rec);
    }
    const double elapsed = now_ns() - start;
    printf("%.1f\n", elapsed / (double)calls);
    /* The sum keeps the calls from being dropped; it is the same every run. */
    fprintf(stderr, "checksum %lld\n", (long long)sum);
    return 0;
}
