// The entry table: five column windows that share their borders, with the
// first characters of each entry's values in their cells.
#include "config_file/config_image.h"
#include "config_file/default_menus.h"
#include "confman/kit/headless_console.h"
#include "confman/menu_editor/entry_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace kit;

// The members are built in this order because the kit needs the console and the table needs the
// kit. The constructor only clears the screen; a test opens the table itself.
struct TableFixture {
    HeadlessConsole console;
    Kit kit{console};
    confman::EntryTable table{kit};
    TableFixture() { kit.clearScreen(ATTR_MENU_SCREEN); }
};

// Joins n copies of a string rather than of a char, because a line-drawing character takes several
// bytes in UTF-8. With n of zero the result is empty.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

TEST(EntryTable, BordersAreOneTableWithTitlesInTheTopBorder) {
    TableFixture f;
    f.table.open();
    const Screen& s = f.kit.screen();
    // The cells are 20, 11, 19, 11 and 8 wide. With six border columns, the shared ones counted
    // once, that makes the 75 columns read here. Each title takes its length out of the line, so
    // "Prompt" leaves 19 - 6 = 13 dashes.
    EXPECT_EQ(s.text(5, 4, 75), "┌Menu Entry" + repeat("─", 10) + "┬Prompt Type┬Prompt" +
                                    repeat("─", 13) + "┬J.6 Command┬Key" + repeat("─", 5) + "┐");
    EXPECT_EQ(s.text(22, 4, 75), "└" + repeat("─", 20) + "┴" + repeat("─", 11) + "┴" +
                                     repeat("─", 19) + "┴" + repeat("─", 11) + "┴" +
                                     repeat("─", 8) + "┘");
    // Sixteen rows lie between the top border on row 5 and the bottom border on row 22.
    for (int row = 6; row <= 21; ++row) {
        for (int column : {4, 25, 37, 57, 69, 78}) {
            EXPECT_EQ(s.text(row, column, 1), "│") << row << "," << column;
        }
    }
    // The exact code page 437 bytes of the corners and T-pieces.
    const std::pair<int, std::uint8_t> top[] = {{4, 0xDA},  {25, 0xC2}, {37, 0xC2},
                                                {57, 0xC2}, {69, 0xC2}, {78, 0xBF}};
    const std::pair<int, std::uint8_t> bottom[] = {{4, 0xC0},  {25, 0xC1}, {37, 0xC1},
                                                   {57, 0xC1}, {69, 0xC1}, {78, 0xD9}};
    for (const auto& [column, ch] : top) {
        EXPECT_EQ(s.at(5, column).ch, ch) << column;
    }
    for (const auto& [column, ch] : bottom) {
        EXPECT_EQ(s.at(22, column).ch, ch) << column;
    }
    for (int column = 4; column <= 78; ++column) {
        EXPECT_EQ(s.at(5, column).attr, 0x1F) << column; // border and titles in attribute 3
        EXPECT_EQ(s.at(13, column).attr, 0x1F) << column;
    }
    // The cells just left and right of the table keep the attribute of the cleared screen, so the
    // frame does not spill over.
    EXPECT_EQ(s.at(13, 3), (Cell{' ', 0x17}));
    EXPECT_EQ(s.at(13, 79), (Cell{' ', 0x17}));
}

TEST(EntryTable, CellsShowTheFirstCharactersOfEachValue) {
    TableFixture f;
    confman::ConfigImage image;
    confman::installDefaultMenus(image);
    // A copy, so the added entry does not change the image. The menu has 10 entries, which puts
    // the added one at index 10 and on screen row 6 + 10 = 16.
    std::vector<confman::CmdMenu> entries = image.menus[0].entries; // "Execution"
    confman::CmdMenu wide;
    // Title, prompt and command are all longer than their cells of 20, 19 and 11 characters, so
    // each must be cut without running into the next border.
    wide.setTitle("a title of exactly thirty char");
    wide.setPromptType(3); // no such type: an empty cell
    wide.setPrompt(repeat("p", 65));
    wide.setCommand("savecache file"); // 14 characters
    wide.setAccelKey(-93);             // CTRL-F10
    entries.push_back(wide);
    f.table.open();
    f.table.show(entries);
    const Screen& s = f.kit.screen();
    struct Row {
        int row;
        const char* title;
        const char* type;
        const char* prompt;
        const char* command;
        const char* key;
    };
    // Row 17 is the first one behind the last entry and row 21 the last of the table; both must be
    // blank at full cell width.
    const Row rows[] = {
        {6, "abort consultation .", "Confirm Box", "Abort consultation?", "abort      ",
         "ALT-A   "},
        {7, "core space available", "No prompt  ", "                   ", "core       ",
         "        "},
        {9, "find a value .......", "Prompt Box ", "EXPRESSION to find ", "find       ",
         "ALT-F   "},
        {11, "help                ", "Prompt Box ", "COMMAND NAME or ◄─┘", "help       ",
         "        "},
        {16, "a title of exactly t", "           ", "ppppppppppppppppppp", "savecache f",
         "CTRL-F10"},
        {17, "                    ", "           ", "                   ", "           ",
         "        "},
        {21, "                    ", "           ", "                   ", "           ",
         "        "},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(s.text(r.row, 5, 20), r.title) << r.row;
        EXPECT_EQ(s.text(r.row, 26, 11), r.type) << r.row;
        EXPECT_EQ(s.text(r.row, 38, 19), r.prompt) << r.row;
        EXPECT_EQ(s.text(r.row, 58, 11), r.command) << r.row;
        EXPECT_EQ(s.text(r.row, 70, 8), r.key) << r.row;
    }
    // Showing a shorter menu blanks the rows the longer one used.
    f.table.show(std::span(entries).first(2));
    // Rows 9 and 16 held entries 3 and 10 in the longer list. With two entries left, nothing of
    // them may remain.
    EXPECT_EQ(s.text(9, 5, 20), std::string(20, ' '));
    EXPECT_EQ(s.text(16, 58, 11), std::string(11, ' '));
}

TEST(EntryTable, MoreThanSixteenEntriesShowTheFirstSixteen) {
    TableFixture f;
    std::vector<confman::CmdMenu> entries(20);
    for (int i = 0; i < 20; ++i) {
        entries[static_cast<std::size_t>(i)].setTitle("entry " + std::to_string(i + 1));
    }
    f.table.open();
    f.table.show(entries);
    // Index 15 lands on row 6 + 15 = 21. A seventeenth entry would be drawn over the bottom border
    // on row 22, which the next check rules out.
    EXPECT_EQ(f.kit.screen().text(21, 5, 8), "entry 16");
    EXPECT_EQ(f.kit.screen().text(22, 4, 2), "└─"); // the border stays
    f.table.close();
    // A second fixture whose table was never opened gives the plain cleared screen to compare
    // with.
    TableFixture fresh;
    EXPECT_EQ(f.kit.screen(), fresh.kit.screen()) << "closing puts back what lay under";
}

} // namespace
