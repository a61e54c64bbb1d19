// The one table the benchmarks print: each row a figure, what it is set
// against (measured in the same run), their ratio, and the goal it serves.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace benchtable {

struct Goal {
    std::string text;        // "at most 3x"; empty when the row serves no goal
    std::optional<bool> met; // none: the row cannot tell
};

struct Row {
    std::string measure;
    std::string figure;
    std::string against; // the yardstick and its figure
    std::string ratio;   // figure / yardstick
    Goal goal;
};

class Table {
  public:
    void section(const std::string& title);
    void add(Row row) { rows_.push_back(std::move(row)); }
    // A row that could not be measured, and why: a failure.
    void failed(const std::string& measure, const std::string& why);
    // A row left out because a tool it needs is not installed: not a failure.
    void unavailable(const std::string& measure, const std::string& why);
    int failures() const { return failures_; }
    void note(const std::string& text) { notes_.push_back(text); }

    // Markdown: the table, then the notes.
    void print(std::ostream& out) const;

  private:
    std::vector<Row> rows_;
    std::vector<std::string> notes_;
    int failures_ = 0;
};

// Figures as the table shows them.
std::string duration(double seconds);   // "0.35 us", "49.1 us", "2.41 ms", "6.40 s"
std::string ratio(double value);        // "140x", "1.02x", "0.31x"
std::string mebibytes(long kibibytes);  // "3.1 MiB"
std::string count(double value);        // "160,825"; fractions below 100 keep two decimals
std::string byteCount(long long bytes); // "960,512 B"

// A goal on a figure or a ratio.
Goal atMost(double value, double limit, const std::string& text);
Goal below(double value, double limit, const std::string& text);

} // namespace benchtable
