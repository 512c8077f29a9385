// Reads a zun date text, or a text by a pattern, and prints its JDN, its
// Gregorian date, the date as people read it, and the date a month later.
#include <iostream>
#include <zun.hpp>

int main(int argc, char **argv) {
    // A date text, or a date as people write it and the pattern that reads it,
    // the inverse of format: zun_cpp_example "17 Maat 540" "%-d %B %Y".
    const char *text = argc > 1 ? argv[1] : "5-540-1-1";
    const char *pattern = argc > 2 ? argv[2] : nullptr;
    if (pattern != nullptr && !zun::describe_pattern(pattern).empty()) {
        std::cerr << "zun: " << zun::describe_pattern(pattern) << '\n';  // before any text is read
        return 2;
    }
    const zun::result<zun::date> date = pattern ? zun::parse(text, pattern) : zun::parse(text);
    // Its Gregorian date in ISO 8601, as every host writes it (%i).
    const zun::result<std::string> gregorian =
        date.and_then([](const zun::date &d) { return zun::format(d, "%i"); });
    if (!gregorian) {
        // parse_message says where the text and the pattern part.
        std::cerr << "zun: "
                  << (pattern && !date ? zun::parse_message(text, pattern)
                                       : gregorian.error().message())
                  << '\n';
        return 1;
    }
    std::cout << *date << " is JDN " << zun::to_jdn(*date).value() << ", Gregorian " << *gregorian
              << '\n';
    std::cout << zun::format(*date, "%A %-d %B %Y").value() << '\n';  // Wednesday 1 Astarte 540

    // A month on along the calendar (*date + zun::months{1} gives the date
    // alone); clamped when the day was moved to the last day of a shorter month.
    if (const zun::result<zun::added> later = zun::add(*date, zun::months{1})) {
        std::cout << "a month later: " << later->value
                  << (later->clamped ? " (moved to the month's last day)" : "") << '\n';
    }
}
