#include "confman/kit/headless_console.h"
#include "confman/kit/kit.h"
#include "confman/kit/window.h"

#include <gtest/gtest.h>

namespace {

using namespace kit;

// A screen where every cell differs from its neighbours, so a restore that
// puts back the wrong cell (shifted, or from the wrong window) shows.
void fillWithPattern(Screen& screen) {
    for (int r = 0; r < SCREEN_ROWS; ++r) {
        for (int c = 0; c < SCREEN_COLUMNS; ++c) {
            screen.put(r, c,
                       Cell{static_cast<std::uint8_t>(r * SCREEN_COLUMNS + c),
                            static_cast<std::uint8_t>(r * 7 + c)});
        }
    }
}

class WindowTest : public ::testing::Test {
  protected:
    HeadlessConsole console;
    Kit kit{console};
};

TEST_F(WindowTest, NestedWindowsRestoreExactlyWhatLayUnder) {
    fillWithPattern(kit.screen());
    const Screen original = kit.screen();
    Window outer(kit, Rect{2, 3, 10, 40}, BORDER_DOUBLE, ATTR_BAR, ATTR_BAR);
    Window inner(kit, Rect{5, 20, 8, 40}, BORDER_SINGLE, ATTR_MENU_SCREEN, ATTR_COMPANY);
    // Reaches past the right and bottom edges of the screen.
    Window edge(kit, Rect{20, 70, 10, 20}, BORDER_SOLID, ATTR_FORM, ATTR_FORM);

    ASSERT_TRUE(outer.open());
    outer.print(0, 0, "outer text");
    const Screen withOuter = kit.screen();
    ASSERT_TRUE(inner.open());
    inner.printWrapped("inner text that wraps over several rows of the window");
    const Screen withInner = kit.screen();
    ASSERT_TRUE(edge.open());
    EXPECT_NE(kit.screen(), withInner);

    EXPECT_TRUE(edge.close());
    EXPECT_EQ(kit.screen(), withInner);
    EXPECT_TRUE(inner.close());
    EXPECT_EQ(kit.screen(), withOuter);
    EXPECT_TRUE(outer.close());
    EXPECT_EQ(kit.screen(), original);
    EXPECT_FALSE(outer.close()); // closing twice changes nothing
    EXPECT_EQ(kit.screen(), original);
}

TEST_F(WindowTest, WindowThatDoesNotSaveLeavesTheBackgroundAttribute) {
    fillWithPattern(kit.screen());
    kit.setBackgroundAttribute(ATTR_MENU_SCREEN);
    Window w(kit, Rect{1, 1, 3, 5}, BORDER_NONE, ATTR_BAR, ATTR_BAR);
    w.setSavesUnder(false);
    w.open();
    w.close();
    for (int r = 1; r < 4; ++r) {
        for (int c = 1; c < 6; ++c) {
            EXPECT_EQ(kit.screen().at(r, c), (Cell{' ', 0x17})) << r << "," << c;
        }
    }
    EXPECT_EQ(kit.screen().at(0, 0), (Cell{0, 0})); // outside: untouched
}

struct BorderCase {
    BorderSet border;
    const char* top;    // first row of a 4 x 6 window titled "Title"
    const char* middle; // a row inside
    const char* bottom;
};

TEST_F(WindowTest, BorderSetsAndTitles) {
    const BorderCase cases[] = {
        {BORDER_SINGLE, "┌Titl┐", "│    │", "└────┘"},
        {BORDER_DOUBLE, "╔Titl╗", "║    ║", "╚════╝"},
        {BORDER_SOLID, " Titl ", "      ", "      "},
        // No border: the whole frame is the inside, and there is no title.
        {BORDER_NONE, "      ", "      ", "      "},
        // A six-character set of T-pieces, as a table of windows uses.
        {BorderSet{1, {0xC4, 0xB3, 0xC2, 0xC2, 0xC1, 0xC1}}, "┬Titl┬", "│    │", "┴────┴"},
    };
    for (const BorderCase& c : cases) {
        kit.clearScreen(ATTR_SCREEN);
        Window w(kit, Rect{3, 10, 4, 6}, c.border, ATTR_MENU_SCREEN, ATTR_COMPANY);
        w.setTitle("Title");
        w.open();
        EXPECT_EQ(kit.screen().text(3, 10, 6), c.top);
        EXPECT_EQ(kit.screen().text(4, 10, 6), c.middle);
        EXPECT_EQ(kit.screen().text(6, 10, 6), c.bottom);
        const std::uint8_t borderAttr = c.border.none() ? 0x17 : 0x1D;
        EXPECT_EQ(kit.screen().at(3, 10).attr, borderAttr);
        EXPECT_EQ(kit.screen().at(3, 11).attr, borderAttr); // the title too
        EXPECT_EQ(kit.screen().at(4, 12).attr, 0x17);
        EXPECT_EQ(kit.screen().at(2, 10).attr, 0x07); // outside the frame
        EXPECT_EQ(kit.screen().at(3, 16).attr, 0x07);
        w.close();
    }
}

TEST_F(WindowTest, TextStaysInsideBorderAndMargins) {
    kit.clearScreen(ATTR_SCREEN);
    // 12 wide with a border: a margin of one column each side leaves 8.
    Window w(kit, Rect{0, 0, 5, 12}, BORDER_SINGLE, ATTR_BAR, ATTR_BAR);
    w.open();
    EXPECT_EQ(w.rows(), 3);
    EXPECT_EQ(w.columns(), 8);
    w.print(0, 0, "0123456789");
    w.print(1, 6, "abcdef");
    w.print(2, -2, "xyz");
    w.print(3, 0, "never"); // below the last row
    EXPECT_EQ(kit.screen().text(1, 0, 12), "│ 01234567 │");
    EXPECT_EQ(kit.screen().text(2, 0, 12), "│       ab │");
    EXPECT_EQ(kit.screen().text(3, 0, 12), "│ z        │");
    EXPECT_EQ(kit.screen().text(4, 0, 12), "└──────────┘");

    w.close();
}

TEST_F(WindowTest, WrappedTextFillsRowsAndDropsWhatDoesNotFit) {
    kit.clearScreen(ATTR_SCREEN);
    Window w(kit, Rect{0, 0, 5, 12}, BORDER_SINGLE, ATTR_BAR, ATTR_BAR);
    w.open();
    EXPECT_EQ(w.printWrapped("one two three four five six seven"), 3);
    EXPECT_EQ(kit.screen().text(1, 0, 12), "│ one two  │");
    EXPECT_EQ(kit.screen().text(2, 0, 12), "│ three    │");
    EXPECT_EQ(kit.screen().text(3, 0, 12), "│ four     │");
    EXPECT_EQ(kit.screen().text(4, 0, 12), "└──────────┘");
    w.close();
}

} // namespace
