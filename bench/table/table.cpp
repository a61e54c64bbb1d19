/*
 * Collects rows of finished strings and prints them as Markdown, with helpers that turn seconds,
 * KiB, counts and ratios into such strings. Rows are printed in the order they were added, section
 * titles among them as rows with one filled cell. atMost and below judge a goal when the row is
 * built, so print just shows the verdict.
 */
#include "bench/table/table.h"

#include <cmath>
#include <cstdio>

namespace benchtable {

namespace {

std::string printed(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Three significant digits, at least.
std::string significant(double value) {
    const double size = std::fabs(value);
    // The size is tested before rounding: 49.13 gives 49.1, but 9.996 still takes two decimals and
    // gives 10.00.
    return printed(size >= 100 ? "%.0f" : size >= 10 ? "%.1f" : "%.2f", value);
}

std::string withSeparators(long long whole) {
    const std::string digits = std::to_string(whole < 0 ? -whole : whole);
    std::string text = whole < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits still to come are a multiple of three: 160825 gets one at
        // i = 3.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            text.push_back(',');
        }
        text.push_back(digits[i]);
    }
    return text;
}

} // namespace

void Table::section(const std::string& title) {
    std::string bold = "**";
    bold.append(title).append("**");
    rows_.push_back({bold, {}, {}, {}, {}});
}

void Table::failed(const std::string& measure, const std::string& why) {
    rows_.push_back({measure, "not measured: " + why, {}, {}, {}});
    ++failures_;
}

void Table::unavailable(const std::string& measure, const std::string& why) {
    rows_.push_back({measure, "not measured: " + why, {}, {}, {}});
}

void Table::print(std::ostream& out) const {
    out << "| measure | figure | against | ratio | goal | met |\n";
    out << "|---|---:|---|---:|---|---|\n";
    for (const Row& row : rows_) {
        // An unset verdict leaves the cell empty, which keeps a row without a goal apart from one
        // that missed it.
        const std::string met = !row.goal.met ? "" : *row.goal.met ? "yes" : "**no**";
        out << "| " << row.measure << " | " << row.figure << " | " << row.against << " | "
            << row.ratio << " | " << row.goal.text << " | " << met << " |\n";
    }
    for (const std::string& note : notes_) {
        out << "\n" << note << "\n";
    }
}

std::string duration(double seconds) {
    if (seconds < 1e-3) {
        return significant(seconds * 1e6) + " us";
    }
    if (seconds < 1) {
        return significant(seconds * 1e3) + " ms";
    }
    return significant(seconds) + " s";
}

std::string ratio(double value) {
    return significant(value) + "x";
}

std::string mebibytes(long kibibytes) {
    return printed("%.1f MiB", static_cast<double>(kibibytes) / 1024);
}

std::string count(double value) {
    // Only small fractions keep decimals: 2.5 gives 2.50, while 3 gives 3 and 150.4 gives 150.
    if (std::fabs(value) < 100 && value != std::round(value)) {
        return printed("%.2f", value);
    }
    return withSeparators(std::llround(value));
}

std::string byteCount(long long bytes) {
    return withSeparators(bytes) + " B";
}

Goal atMost(double value, double limit, const std::string& text) {
    return {text, value <= limit};
}

Goal below(double value, double limit, const std::string& text) {
    return {text, value < limit};
}

} // namespace benchtable
