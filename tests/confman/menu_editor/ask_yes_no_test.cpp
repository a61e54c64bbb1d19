// The one-key question of "Create" and "Delete".
#include "confman/kit/headless_console.h"
#include "confman/kit/key_codes.h"
#include "confman/menu_editor/ask_yes_no.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace kit;

const std::string QUESTION = "Do you want to CREATE a new Pull-Down Menu [y/n]? ";

// Each case runs on its own console with one scripted key, so a key left unread by one case cannot
// answer the next.
TEST(AskYesNo, OnlyYIsYes) {
    const std::pair<int, bool> cases[] = {{'y', true},       {'Y', true},         {'n', false},
                                          {key::ESC, false}, {key::ENTER, false}, {'x', false},
                                          {key::F10, false}};
    for (const auto& [key, yes] : cases) {
        HeadlessConsole console;
        Kit kit(console);
        kit.clearScreen(ATTR_MENU_SCREEN);
        const Screen before = kit.screen();
        console.press(key);
        EXPECT_EQ(confman::askYesNo(kit, 10, 8, QUESTION), yes) << key;
        EXPECT_EQ(kit.screen().cursor.visible, false);
        // The answer leaves the cursor hidden, so the old cursor is put back before the screens
        // are compared. A mismatch then points to the cells.
        kit.screen().cursor = before.cursor;
        EXPECT_EQ(kit.screen(), before) << "the box put back what lay under it";
        EXPECT_EQ(console.stepsLeft(), 0u);
    }
}

TEST(AskYesNo, BoxFitsTheQuestionWithTheCursorAfterIt) {
    HeadlessConsole console;
    Kit kit(console);
    kit.clearScreen(ATTR_MENU_SCREEN);
    // The question is 50 characters long, so the box is 55 wide: two borders, a margin on each
    // side and one cell for the cursor. From column 8 the right border falls on column 62.
    const int width = static_cast<int>(QUESTION.size()) + 5;
    // Queued ahead of the key, so it sees the box while the question still waits.
    console.check([&](const Screen& s) {
        EXPECT_EQ(s.text(10, 8, 1), "╔");
        EXPECT_EQ(s.text(10, 8 + width - 1, 1), "╗");
        EXPECT_EQ(s.text(12, 8 + width - 1, 1), "╝");
        EXPECT_EQ(s.text(10, 8 + width, 1), " ");
        EXPECT_EQ(s.text(11, 10, static_cast<int>(QUESTION.size())), QUESTION);
        EXPECT_EQ(s.at(11, 10).attr, 0x71); // attribute 2
        EXPECT_EQ(s.at(10, 8).attr, 0x71);
        EXPECT_TRUE(s.cursor.visible);
        EXPECT_EQ(s.cursor.row, 11);
        EXPECT_EQ(s.cursor.column, 10 + static_cast<int>(QUESTION.size()));
    });
    console.press('n');
    EXPECT_FALSE(confman::askYesNo(kit, 10, 8, QUESTION));
}

// No key is scripted here, so the answer has to come without reading one.
TEST(AskYesNo, NoQuestionIsNoWithoutAKey) {
    HeadlessConsole console;
    Kit kit(console);
    EXPECT_FALSE(confman::askYesNo(kit, 10, 8, ""));
}

} // namespace
