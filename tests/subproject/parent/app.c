/* The parent project's program: zun's header and library through zun::zun. */
#include <stdio.h>
#include <zun.h>

int main(void) {
    zdate rec = {0};
    if (zdate_str_to_zdate("5-540-1-1", &rec) != 1 || zdate_to_jdn(&rec) != 2451934) {
        fprintf(stderr, "parent: 5-540-1-1 is not JDN 2451934\n");
        return 1;
    }
    printf("parent: zun %d.%d.%d, 5-540-1-1 is JDN %d\n", ZUN_VERSION_MAJOR, ZUN_VERSION_MINOR,
           ZUN_VERSION_PATCH, (int)rec.jdn);
    return 0;
}
