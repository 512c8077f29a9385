/*
 * zun_lines.h: how a stream of date texts is cut into inputs, one a line,
 * for hosts that read dates from a stream: the rule of zun-convert
 * (tools/zun-convert/input.cpp), which python3 -m zun follows from the same
 * values (the Python module reads them from here). Header-only, valid C99
 * and C++.
 *
 * A line ends with a line feed, a carriage return, or a carriage return and a
 * line feed together (one end, also when a read of the input falls between
 * them). A UTF-8 byte-order mark at the very start of the input is skipped;
 * anywhere else it is bytes of its line. A last line without a line end is a
 * line; an input that ends with a line end has no empty line after it. A
 * line of more than ZUN_LINE_MAX_BYTES bytes is not read: it is refused with
 * the status ZUN_LINE_TOO_LONG, showing at most its first
 * ZUN_LINE_QUOTED_BYTES (fewer where they would cut a UTF-8 sequence in
 * two), and the next line is read. A pattern that writes each input's line
 * may hold no line end. tests/fixture/lines.tsv holds the cases that both
 * hosts' suites run.
 */
#ifndef ZUN_LINES_H
#define ZUN_LINES_H

#define ZUN_LINE_MAX_BYTES 4096
#define ZUN_LINE_QUOTED_BYTES 64
#define ZUN_BYTE_ORDER_MARK "\xEF\xBB\xBF"
#define ZUN_LINE_TOO_LONG "LINE_TOO_LONG"

/* Whether a byte ends a line: a line feed or a carriage return. */
static inline int zun_is_line_end(char c) {
    /* One comparison for most bytes: both line ends are below 14. */
    return (unsigned char)c <= '\r' && (c == '\n' || c == '\r');
}

#endif
