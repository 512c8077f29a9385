// The year that holds an input; see year.hpp.
#include "year.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "describe.hpp"
#include "grid.hpp"
#include "json_text.hpp"
#include "zun.h"
#include "zun_format.h"

namespace zun_convert {
namespace {

// Months side by side, and the columns between two of them.
constexpr std::int32_t MONTHS_ACROSS = 3;
constexpr std::string_view MONTH_GAP = "  ";
constexpr std::size_t YEAR_WIDTH =
    static_cast<std::size_t>(MONTHS_ACROSS) * (GRID_WIDTH + MONTH_GAP.size()) - MONTH_GAP.size();

std::string month_name(const zdate &rec) {
    char name[ZUN_FORMAT_MAX_TEXT + 1];
    const int length = zun_format(name, sizeof name, "%B", &rec);
    return std::string(name, static_cast<std::size_t>(std::max(length, 0)));
}

// The year's title, then its months in rows of three, a blank line before
// each row; a row's months as tall as its tallest. A long year's 13th month
// is a row of its own.
void print_year_grid(Output &output, const Outcome &out, const Options &options) {
    const std::int32_t months = zun_months_in_year(out.rec.year);
    output.put(without_trailing_spaces(centred(year_text(out.rec), YEAR_WIDTH)));
    output.put("\n");
    for (std::int32_t first = 1; first <= months; first += MONTHS_ACROSS) {
        const std::int32_t last = std::min(first + MONTHS_ACROSS - 1, months);
        std::size_t weeks = 0;
        for (std::int32_t m = first; m <= last; ++m) {
            zdate rec = out.rec;
            rec.month = m;
            weeks = std::max(weeks, month_weeks(rec));
        }
        std::vector<std::vector<std::string>> grids;
        for (std::int32_t m = first; m <= last; ++m) {
            zdate rec = out.rec;
            rec.month = m;
            grids.push_back(month_grid(rec, month_name(rec), options.today_jdn, weeks));
        }
        output.put("\n");
        for (std::size_t i = 0; i < grids.front().size(); ++i) {
            std::string line;
            for (const std::vector<std::string> &grid : grids) {
                if (&grid != &grids.front()) line += MONTH_GAP;
                line += grid[i];
            }
            output.put(without_trailing_spaces(line));
            output.put("\n");
        }
    }
}

// The year as one JSON object on one line, the members in the order input,
// status, code, cycle, year, month, day, length (the days of the year),
// long_year, clamped (with --add), months; each month's in the order month,
// name, length, date, jdn, weekday (ISO, 1 is Monday) and gregorian (null
// before the first Gregorian date) of its first day.
void print_year_json(Output &output, const Outcome &out) {
    const zdate &rec = out.rec;
    const std::int32_t months = zun_months_in_year(rec.year);
    // WORDS_ROOM is room enough for the members beside the input, and for each month.
    Cursor c = output.room(json_string_room(out.input.size()) +
                           WORDS_ROOM * (static_cast<std::size_t>(months) + 1));
    c << "{\"input\":";
    put_json_string(c, out.input);
    c << ",\"status\":\"";
    put_status_name(c, ERR_NONE);
    c << "\",\"code\":" << std::int32_t{ERR_NONE} << ",\"cycle\":" << rec.cycle
      << ",\"year\":" << rec.year << ",\"month\":" << rec.month << ",\"day\":" << rec.day
      << ",\"length\":" << zun_days_in_year(rec.year)
      << ",\"long_year\":" << (is_long_zun_year(rec.year) == 1 ? "true" : "false");
    if (out.moved) c << ",\"clamped\":" << (out.clamped ? "true" : "false");
    c << ",\"months\":[";
    for (std::int32_t m = 1; m <= months; ++m) {
        zdate first = rec;
        first.month = m;
        first.day = 1;
        zdate month = first;
        const std::int32_t length = zmonth_length(&month);
        std::int32_t y = 0, mm = 0, d = 0;
        const bool gregorian = zdate_to_ce_date(&first, &y, &mm, &d) == 1;
        if (!gregorian) zdate_to_jdn(&first);  // its JDN all the same
        if (m > 1) c << ',';
        c << "{\"month\":" << m << ",\"name\":\"" << month_name(first) << "\",\"length\":" << length
          << ",\"date\":\"";
        put_date_text(c, first);
        c << "\",\"jdn\":" << first.jdn << ",\"weekday\":" << zun_weekday(first.jdn)
          << ",\"gregorian\":";
        if (gregorian) {
            c << '"';
            put_iso_date(c, y, mm, d);
            c << '"';
        } else {
            c << "null";
        }
        c << '}';
    }
    c << "]}\n";
    output.commit(c);
}

}  // namespace

void print_year(Output &output, const Outcome &out, const Options &options) {
    if (options.json) {
        print_year_json(output, out);
    } else {
        print_year_grid(output, out, options);
    }
}

}  // namespace zun_convert
