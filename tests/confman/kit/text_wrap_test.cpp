#include "confman/kit/text_wrap.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

struct WrapCase {
    const char* text;
    int width;
    Lines lines;
};

TEST(WrapText, BreaksAtBlanksAndLineEnds) {
    const WrapCase cases[] = {
        {"", 10, {""}},
        {"short", 10, {"short"}},
        {"exactly ten", 11, {"exactly ten"}},
        {"one two three", 7, {"one two", "three"}},
        // Double blanks between sentences do not start a line with a blank.
        {"first.  Second", 7, {"first.", "Second"}},
        {"first.  Second", 6, {"first.", "Second"}},
        // A word longer than a line is cut.
        {"abcdefghij kl", 4, {"abcd", "efgh", "ij", "kl"}},
        // Line ends are kept; an empty paragraph is an empty line, and the
        // blanks that open a paragraph stay.
        {"a\n\n   b", 10, {"a", "", "   b"}},
        {"end\n", 10, {"end", ""}},
        {"anything", 0, {}},
    };
    for (const WrapCase& c : cases) {
        EXPECT_EQ(kit::wrapText(c.text, c.width), c.lines)
            << '"' << c.text << "\" width " << c.width;
    }
}

TEST(WrapText, NoLineIsWiderThanAsked) {
    const std::string text = "Use this field to select the foreground color for the J.6 window you "
                             "are configuring.  Press F2 for Next color, Shift-F2 for Previous "
                             "color.";
    for (int width = 1; width <= 80; ++width) {
        std::string joined;
        for (const std::string& line : kit::wrapText(text, width)) {
            EXPECT_LE(static_cast<int>(line.size()), width);
            joined += line;
        }
        std::string letters;
        for (char c : text) {
            if (c != ' ') {
                letters += c;
            }
        }
        std::erase(joined, ' ');
        EXPECT_EQ(joined, letters) << "width " << width; // nothing lost but blanks
    }
}

} // namespace
