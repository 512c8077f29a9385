// The month that holds an input; see month.hpp.
#include "month.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "describe.hpp"
#include "grid.hpp"
#include "json_text.hpp"
#include "year.hpp"
#include "zun.h"
#include "zun_format.h"

namespace zun_convert {
namespace {

// One day of a month table; gregorian is empty before the first Gregorian date.
struct MonthDay {
    zdate rec;
    std::string gregorian;
};

std::string pad(std::string text, std::size_t width, bool right) {
    if (text.size() >= width) return text;
    const std::string fill(width - text.size(), ' ');
    return right ? fill + text : text + fill;
}

// The heading of a month table, before the kind of year: "Maat 540, cycle 5:
// month 13, 29 days; year 540 is ".
constexpr const char *MONTH_HEADING = "%B %Y, cycle %K: month %-m, %L days; year %Y is ";

void print_month_table(Output &output, const Outcome &out, const std::vector<MonthDay> &days,
                       bool long_year) {
    char heading[ZUN_FORMAT_MAX_TEXT + 1];
    // The date converts (print_month checked it), so the heading is written.
    const int length = zun_format(heading, sizeof heading, MONTH_HEADING, &out.rec);
    output.put(std::string_view(heading, static_cast<std::size_t>(std::max(length, 0))));
    output.put(long_year ? "long (13 months)\n" : "short (12 months)\n");

    const std::vector<std::string> headers{"day", "day_of_cycle", "jdn", "gregorian"};
    std::vector<std::vector<std::string>> rows;
    for (const MonthDay &d : days) {
        rows.push_back({std::to_string(d.rec.day), std::to_string(d.rec.day_of_cycle),
                        std::to_string(d.rec.jdn), d.gregorian.empty() ? "-" : d.gregorian});
    }
    std::vector<std::size_t> widths;
    for (const std::string &h : headers) widths.push_back(h.size());
    for (const auto &row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
    }
    // Numbers align right, texts left; a '*' marks the day asked for.
    const std::vector<bool> right{true, true, true, false};
    auto print_row = [&](const std::vector<std::string> &cells, bool marked) {
        std::string line = marked ? "*" : " ";
        for (std::size_t i = 0; i < cells.size(); ++i) {
            line +=
                "  " + pad(cells[i], i + 1 < cells.size() || right[i] ? widths[i] : 0, right[i]);
        }
        output.put(line + "\n");
    };
    print_row(headers, false);
    for (std::size_t i = 0; i < rows.size(); ++i)
        print_row(rows[i], days[i].rec.day == out.rec.day);
}

// The month as one JSON object on one line, the members in the order input,
// status, code, cycle, year, month, day, length, long_year, clamped (with
// --add), days; each day's in the order day, date, day_of_cycle, jdn,
// gregorian (null before the first Gregorian date). The input's bytes are
// written as put_json_string writes them, so the line is ASCII and valid JSON.
void print_month_json(Output &output, const Outcome &out, const std::vector<MonthDay> &days,
                      std::int32_t length, bool long_year) {
    // WORDS_ROOM is room enough for the members beside the input, and for each day.
    Cursor c = output.room(json_string_room(out.input.size()) + WORDS_ROOM * (days.size() + 1));
    const zdate &rec = out.rec;
    c << "{\"input\":";
    put_json_string(c, out.input);
    c << ",\"status\":\"";
    put_status_name(c, ERR_NONE);
    c << "\",\"code\":" << std::int32_t{ERR_NONE} << ",\"cycle\":" << rec.cycle
      << ",\"year\":" << rec.year << ",\"month\":" << rec.month << ",\"day\":" << rec.day
      << ",\"length\":" << length << ",\"long_year\":" << (long_year ? "true" : "false");
    if (out.moved) c << ",\"clamped\":" << (out.clamped ? "true" : "false");
    c << ",\"days\":[";
    for (const MonthDay &d : days) {
        if (&d != &days.front()) c << ',';
        c << "{\"day\":" << d.rec.day << ",\"date\":\"";
        put_date_text(c, d.rec);
        c << "\",\"day_of_cycle\":" << d.rec.day_of_cycle << ",\"jdn\":" << d.rec.jdn
          << ",\"gregorian\":";
        if (d.gregorian.empty()) {
            c << "null";
        } else {
            c << '"' << d.gregorian << '"';
        }
        c << '}';
    }
    c << "]}\n";
    output.commit(c);
}

// The month as a grid of weeks: its name and year as the title.
void print_month_grid(Output &output, const Outcome &out, const Options &options) {
    char name[ZUN_FORMAT_MAX_TEXT + 1];
    const int length = zun_format(name, sizeof name, "%B", &out.rec);
    const std::string title =
        std::string(name, static_cast<std::size_t>(std::max(length, 0))) + " " + year_text(out.rec);
    for (const std::string &line : month_grid(out.rec, title, options.today_jdn)) {
        output.put(without_trailing_spaces(line));
        output.put("\n");
    }
}

}  // namespace

bool print_month(Output &output, std::string_view input, const char *c_text,
                 const Options &options) {
    Outcome out;
    bool have_date = read_date(out, input, c_text, options);
    // The day numbers of the month need a cycle that converts.
    if (have_date) {
        zdate check = out.rec;
        if (zdate_to_jdn(&check) == 0 && check.valid == 0) {
            out.rec.valid = 0;
            out.rec.error = check.error;
            have_date = false;
        }
    }
    if (!have_date) {
        print_conversion(output, out, options);
        return false;
    }

    if (options.whole_year) {
        print_year(output, out, options);
        return true;
    }
    if (!options.json && !options.list) {
        print_month_grid(output, out, options);
        return true;
    }
    zdate month = out.rec;
    const std::int32_t length = zmonth_length(&month);
    const bool long_year = is_long_zun_year(out.rec.year) == 1;
    std::vector<MonthDay> days;
    for (std::int32_t day = 1; day <= length; ++day) {
        MonthDay d{out.rec, {}};
        d.rec.day = day;
        std::int32_t y = 0, m = 0, dd = 0;
        if (zdate_to_ce_date(&d.rec, &y, &m, &dd) == 1) {
            d.gregorian = words([&](Cursor &c) { put_iso_date(c, y, m, dd); });
        }
        days.push_back(d);
    }

    if (!options.json) {
        print_month_table(output, out, days, long_year);
        return true;
    }
    print_month_json(output, out, days, length, long_year);
    return true;
}

}  // namespace zun_convert
