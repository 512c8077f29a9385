/*
 * io_floor: the floor under zun-convert's lines/s. It reads standard input in
 * blocks as zun-convert does, finds each line end with memchr, and writes a
 * line of the same length for each line (its bytes, as they came) to standard
 * output through a buffer, one write() for many lines. Nothing is converted:
 * what is left of zun-convert's time beside this one's is its own work.
 * bench/host_ratios.py runs it as `io_floor < FILE`. Lines end with a line
 * feed here; a last line without one gets one.
 */
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

/* The same sizes as zun-convert's reads and its output buffer. */
#define READ_BYTES (1u << 18)
#define OUT_BYTES (1u << 18)
/* Room for the start of a line that the next read ends, beside a read. */
#define LINE_ROOM 4096u

static char input[LINE_ROOM + READ_BYTES + 1];
static char output[OUT_BYTES];
static size_t used;

static int write_all(const char *p, size_t left) {
    while (left > 0) {
        const ssize_t n = write(STDOUT_FILENO, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return 0;
        p += n;
        left -= (size_t)n;
    }
    return 1;
}

/* One line of `length` bytes and its line feed into the output. */
static int put_line(const char *line, size_t length) {
    if (OUT_BYTES - used < length + 1) {
        if (!write_all(output, used)) return 0;
        used = 0;
        if (length + 1 > OUT_BYTES) return write_all(line, length) && write_all("\n", 1);
    }
    memcpy(output + used, line, length);
    used += length;
    output[used++] = '\n';
    return 1;
}

int main(void) {
    size_t kept = 0; /* bytes of a line begun in the last read, at the start of input */
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, input + kept, READ_BYTES);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            perror("io_floor: read");
            return 2;
        }
        if (n == 0) break;
        const char *p = input;
        const char *const end = input + kept + (size_t)n;
        const char *line_end;
        while ((line_end = memchr(p, '\n', (size_t)(end - p))) != NULL) {
            if (!put_line(p, (size_t)(line_end - p))) goto write_failed;
            p = line_end + 1;
        }
        kept = (size_t)(end - p);
        if (kept > LINE_ROOM) {
            fputs("io_floor: a line is longer than 4096 bytes\n", stderr);
            return 2;
        }
        memmove(input, p, kept);
    }
    if (kept > 0 && !put_line(input, kept)) goto write_failed;
    if (!write_all(output, used)) goto write_failed;
    return 0;
write_failed:
    perror("io_floor: write");
    return 2;
}
