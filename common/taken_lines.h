// The line a streaming parser has reached in a text: every character it
// takes passes through a LineCountingIterator, so at each of its events the
// line of the last character taken is known.
#pragma once

#include <cstddef>
#include <iterator>

namespace text_lines {

class TakenLines {
  public:
    void take(char c) {
        line_ += pending_;
        pending_ = c == '\n';
    }
    // The line of the last character taken. A line end belongs to the line
    // it ends: after a number the parser has taken one character more, which
    // may be a line end, and the number keeps its line.
    std::size_t line() const { return line_; }
    // Counting starts again, at `line`, with the next character.
    void startAt(std::size_t line) {
        line_ = line;
        pending_ = false;
    }

  private:
    std::size_t line_ = 1;
    bool pending_ = false;
};

class LineCountingIterator {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    LineCountingIterator(const char* at, TakenLines* lines) : at_(at), lines_(lines) {}

    reference operator*() const { return *at_; }
    LineCountingIterator& operator++() {
        lines_->take(*at_);
        ++at_;
        return *this;
    }
    LineCountingIterator operator++(int) {
        LineCountingIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const LineCountingIterator& other) const { return at_ == other.at_; }

  private:
    const char* at_;
    TakenLines* lines_;
};

} // namespace text_lines
