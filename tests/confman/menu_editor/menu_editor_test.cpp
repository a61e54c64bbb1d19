// The pull-down menu editor run headless over the built-in menus (and a few
// small menus of its own): scripted keys in, screens and menus out.
#include "common/le_bytes.h"
#include "tests/confman/menu_editor/editor_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace kit;
using confman::CmdMenu;
using confman::Menu;
using menu_editor_test::EditorFixture;
using menu_editor_test::headerOf;
using menu_editor_test::HeaderView;
using menu_editor_test::positionOf;
using menu_editor_test::promptLine;
using menu_editor_test::rowTitle;
using menu_editor_test::trimmed;

// A menu titled `title` whose entries are titled "1", "2", ... count.
Menu numberedMenu(const std::string& title, int count, std::int16_t column = 3) {
    Menu menu;
    menu.header.setTitle(title);
    menu.header.setColumn(column);
    // Titles count from 1 and rows from 0, so the entry titled "3" sits in row 2 and runs "cmd3".
    // With a count of 0 the menu has no entries at all.
    for (int i = 1; i <= count; ++i) {
        // The order number stays as inserted() leaves it. The tests that look at order numbers
        // read them after a store, which writes them from the position fields.
        CmdMenu entry = CmdMenu::inserted();
        entry.setTitle(std::to_string(i));
        entry.setCommand("cmd" + std::to_string(i));
        menu.entries.push_back(entry);
    }
    return menu;
}

// ------------------------------------------------------------------ layout

TEST(MenuEditor, BarOverTheMainBarWithItsDescriptions) {
    struct BarCase {
        int column; // on the screen
        const char* text;
        const char* description;
    };
    // The columns are those of the bar text compared in full further down: "Next" starts at 2 and
    // ends at 5, so column 6 must already have the bar's colour again. This catches a highlight
    // that is one cell too long.
    const BarCase cases[] = {
        {2, "Next", "View next pull-down menu"},    {10, "Edit", "Edit this pull-down menu"},
        {19, "Create", "Add a new pull-down menu"}, {30, "Delete", "Delete this pull-down menu"},
        {41, "Quit", "Return to main menu"},
    };
    EditorFixture f;
    for (const BarCase& c : cases) {
        // The case is captured by value, so the lambda does not depend on the loop's reference.
        f.check([c](const Screen& s) {
            const int length = static_cast<int>(std::string(c.text).size());
            EXPECT_EQ(s.text(1, c.column, length), c.text);
            EXPECT_EQ(s.at(1, c.column).attr, 0x47) << c.text; // highlighted: attribute 35
            EXPECT_EQ(s.at(1, c.column + length).attr, 0x71);  // the bar: attribute 2
            EXPECT_EQ(trimmed(s.text(24, 1, 78)), c.description);
        });
        f.press(key::RIGHT);
    }
    f.check([](const Screen& s) {
        std::string bar = "  Next    Edit     Create     Delete     Quit";
        // The text itself is 45 characters long. Padding it to 80 makes the comparison cover the
        // blanks after "Quit" as well, so leftovers of the main bar in row 1 would show.
        bar.resize(80, ' ');
        EXPECT_EQ(s.text(1), bar);
    });
    f.press('q');
    f.run();
}

// The screen is copied before the editor runs and compared after it has quit, so the snapshot must
// stay ahead of run().
TEST(MenuEditor, HeaderAndPositionNumbersStandWhereTheTableSaysAndQuitRestoresTheScreen) {
    EditorFixture f;
    const Screen before = f.kit.screen();
    f.check([](const Screen& s) {
        const std::pair<int, const char*> labels[] = {
            {2, "Title:"}, {40, "Accelerator Key:"}, {68, "Column:"}};
        for (const auto& [column, label] : labels) {
            EXPECT_EQ(s.text(4, column, static_cast<int>(std::string(label).size())), label);
        }
        EXPECT_EQ(headerOf(s), (HeaderView{"Execution", "CTRL-E", "0"}));
        // The form's colour is probed at both of its ends, columns 1 and 78. Column 79 must
        // already differ, which pins the right edge.
        EXPECT_EQ(s.at(4, 1).attr, 0x1F); // the header form: attribute 3
        EXPECT_EQ(s.at(4, 78).attr, 0x1F);
        EXPECT_EQ(s.at(4, 79).attr, 0x17);
        // The Execution menu has ten entries, so rows 0 to 9 show 1 to 10 and row 10 shows no
        // number.
        for (int row = 0; row < 10; ++row) {
            EXPECT_EQ(positionOf(s, row), std::to_string(row + 1));
        }
        EXPECT_EQ(positionOf(s, 10), ""); // no field beyond the entries
        // Table row r stands on screen row 6 + r. Rows 10 and 15 have no entry here, yet they must
        // carry the form's colour too.
        EXPECT_EQ(s.at(6 + 10, 1).attr, 0x1F);
        EXPECT_EQ(s.at(6 + 15, 3).attr, 0x1F);
        EXPECT_FALSE(s.cursor.visible);
    });
    f.press('q');
    f.run();
    // Row 24 is the description line, which the main bar writes again.
    for (int row = 2; row < 24; ++row) {
        // The text is compared over the whole row, the colour only at column 40 as a sample.
        EXPECT_EQ(f.kit.screen().text(row), before.text(row)) << row;
        EXPECT_EQ(f.kit.screen().at(row, 40).attr, before.at(row, 40).attr) << row;
    }
}

// ------------------------------------------------------------- bar items

TEST(MenuEditor, NextCyclesThroughTheMenus) {
    struct Shown {
        HeaderView header;
        const char* firstEntry;
    };
    // The first menu is listed again at the end to prove that "Next" wraps after the fourth. The
    // columns 0, 15, 35 and 46 already ascend, so the sort on quitting must leave the order of the
    // titles alone.
    const Shown cycle[] = {
        {{"Execution", "CTRL-E", "0"}, "abort consultation ."},
        {{"Knowledge Base", "CTRL-K", "15"}, "add a kb entry"},
        {{"Cache", "CTRL-C", "35"}, "loadcache cache file"},
        {{"Tracing", "CTRL-T", "46"}, "log to a file"},
        {{"Execution", "CTRL-E", "0"}, "abort consultation ."},
    };
    EditorFixture f;
    for (const Shown& shown : cycle) {
        f.check([shown](const Screen& s) {
            EXPECT_EQ(headerOf(s), shown.header);
            EXPECT_EQ(rowTitle(s, 0), shown.firstEntry);
        });
        f.press('n');
    }
    f.press('q');
    f.run();
    EXPECT_EQ(f.menuTitles(),
              (std::vector<std::string>{"Execution", "Knowledge Base", "Cache", "Tracing"}));
}

TEST(MenuEditor, CreateShowsANewMenuInFrontOfTheShownOneAndQuitSortsByColumn) {
    struct Case {
        int nexts;                       // menus stepped over before "Create"
        std::vector<std::string> before; // the menus right after "Create"
        const char* nextShows;
    };
    // The number of steps is also the index of the shown menu, and the new menu takes that index.
    // After three steps Tracing is shown at index 3; "Create" puts the new menu there and moves
    // Tracing to 4, which is why "Next" then shows Tracing.
    const Case cases[] = {
        {1, {"Execution", "", "Knowledge Base", "Cache", "Tracing"}, "Knowledge Base"},
        {3, {"Execution", "Knowledge Base", "Cache", "", "Tracing"}, "Tracing"},
    };
    for (const Case& c : cases) {
        EditorFixture f;
        for (int i = 0; i < c.nexts; ++i) {
            f.press('n');
        }
        f.press('c');
        f.check([](const Screen& s) {
            EXPECT_EQ(s.text(11, 10, 50), "Do you want to CREATE a new Pull-Down Menu [y/n]? ");
        });
        f.press('y');
        f.check([&f, &c](const Screen& s) {
            EXPECT_EQ(headerOf(s), (HeaderView{"", "", "0"}));
            EXPECT_EQ(rowTitle(s, 0), "");
            EXPECT_EQ(positionOf(s, 0), "1"); // one row even without entries
            EXPECT_EQ(positionOf(s, 1), "");
            EXPECT_EQ(f.menuTitles(), c.before);
            EXPECT_EQ(f.image.menus[static_cast<std::size_t>(c.nexts)].entries.size(), 0u);
        });
        f.press('n');
        f.check([&c](const Screen& s) { EXPECT_EQ(headerOf(s).title, c.nextShows); });
        // This "n" answers the question and is not the bar's "Next". A menu created by mistake
        // would appear as a sixth title in the list below.
        f.press('c').press('n'); // answered no: nothing is created
        f.press('q');
        f.run();
        // Both cases must end alike. In the second the new menu stands at index 3 with column 0,
        // so the sort takes it past Cache (35) and Knowledge Base (15) but leaves it behind
        // Execution, because equal columns keep their order.
        EXPECT_EQ(f.menuTitles(),
                  (std::vector<std::string>{"Execution", "", "Knowledge Base", "Cache", "Tracing"}))
            << "the new menu, column 0, comes after Execution (also 0) and before the rest";
    }
}

// The menus shrink from four to none in one run. After a deletion the menu that followed is shown;
// when the last one goes, the display wraps to the first.
TEST(MenuEditor, DeleteOnTheLastMenuShowsTheFirstAndOnTheOnlyOneLeavesNone) {
    EditorFixture f;
    f.press('n').press('n').press('n'); // Tracing
    f.press('d');
    f.check([](const Screen& s) {
        EXPECT_EQ(s.text(11, 10, 49), "Do you want to DELETE this Pull-Down Menu [y/n]? ");
    });
    // The capital letter must count as yes too; the later deletions use the small one.
    f.press('Y');
    f.check([&f](const Screen& s) {
        EXPECT_EQ(headerOf(s).title, "Execution");
        EXPECT_EQ(f.menuTitles(),
                  (std::vector<std::string>{"Execution", "Knowledge Base", "Cache"}));
    });
    // ESC counts as no. If it deleted Execution, the next deletion would hit Knowledge Base and
    // the title checked after it would be Cache.
    f.press('d').press(key::ESC); // not deleted
    f.press('d').press('y');      // Execution: Knowledge Base follows
    f.check([](const Screen& s) { EXPECT_EQ(headerOf(s).title, "Knowledge Base"); });
    f.press('d').press('y');
    f.press('d').press('y'); // the only menu
    // With no menu left the header is blank with column "0", and row 0 has no position number.
    // That differs from a menu without entries, which still shows a "1" there.
    f.check([&f](const Screen& s) {
        EXPECT_TRUE(f.image.menus.empty());
        EXPECT_EQ(headerOf(s), (HeaderView{"", "", "0"}));
        EXPECT_EQ(positionOf(s, 0), "");
        EXPECT_EQ(rowTitle(s, 0), "");
        // No beep so far makes the count of 2 below belong to "Edit" and "Delete" alone; "Next"
        // without a menu is silent.
        EXPECT_EQ(f.console.beeps(), 0);
    });
    f.press('e'); // beeps: nothing to edit
    f.press('d'); // beeps: nothing to delete
    f.press('n'); // still nothing
    f.check([&f](const Screen& s) {
        EXPECT_EQ(f.console.beeps(), 2);
        EXPECT_EQ(headerOf(s), (HeaderView{"", "", "0"}));
    });
    f.press('q');
    f.run();
    EXPECT_TRUE(f.image.menus.empty());
}

// ------------------------------------------------------------- the header

TEST(MenuEditor, StoredTitleTakesItsLengthPlusTwoAsWidth) {
    const std::string thirty = "A title of exactly thirty char";
    ASSERT_EQ(thirty.size(), 30u);
    struct Case {
        std::string typed; // into the cleared title field
        std::string stored;
        int width;
    };
    // The stored width is the title's length plus 2: 5 gives 7, the full 30 gives 32, and an empty
    // title is accepted and gives 2.
    const Case cases[] = {{"Tools", "Tools", 7}, {thirty, thirty, 32}, {"", "", 2}};
    for (const Case& c : cases) {
        EditorFixture f;
        f.press('e').press(key::F5).type(c.typed).press(key::F10);
        f.check([&](const Screen& s) { EXPECT_EQ(headerOf(s).title, c.stored); });
        f.press('q');
        f.run();
        const confman::MenuTable& header = f.image.menus[0].header;
        EXPECT_EQ(header.title(), c.stored);
        // The width is read from the record's bytes at its layout offset, so the test sees what
        // would be stored and not a value worked out again.
        EXPECT_EQ(le::getS16(header.bytes(), confman::menu_table_layout::TITLE_WIDTH), c.width);
        EXPECT_EQ(header.column(), 0) << "a full title does not run into the column";
        // 5 is the control code of CTRL-E, the key this menu came with. Storing a new title must
        // leave the key as it was.
        EXPECT_EQ(header.accelKey(), 5);
        EXPECT_EQ(le::getS16(header.bytes(), confman::menu_table_layout::CARRIED1), 0);
    }
}

// Thirty characters fill the title field completely and leave no room for a terminating NUL, so
// reading, showing and storing must all stop at the field's length.
TEST(MenuEditor, FullTitlesFromTheImageAreShownAndStoredWhole) {
    const std::string thirty = "Thirty characters, no NUL ...!";
    ASSERT_EQ(thirty.size(), 30u);
    EditorFixture f;
    f.image.menus[0].header.setTitle(thirty);
    // A column of 0 could pass for the missing terminator and hide a read beyond the title. With 2
    // such a read would show.
    f.image.menus[0].header.setColumn(2);
    f.image.menus[0].entries[0].setTitle(thirty);
    f.press('e');
    f.check([&](const Screen& s) {
        EXPECT_EQ(headerOf(s).title, thirty);
        EXPECT_EQ(s.text(4, 39, 1), " ") << "nothing of the column after it";
        // While editing, the bottom line holds the hint alone.
        EXPECT_EQ(s.text(24, 0, 80),
                  std::string(22, ' ') + "Press F1 for Help, F10 to Accept" + std::string(26, ' '));
        EXPECT_EQ(s.at(24, 22).attr, 0x71); // attribute 5
    });
    // ENTER goes from the title to the accelerator key, to the column and then to row 0 of the
    // entry list, where F2 opens the entry form.
    f.press(key::ENTER).press(key::ENTER).press(key::ENTER).press(key::F2);
    f.check([&](const Screen& s) { EXPECT_EQ(s.text(10, 23, 30), thirty); });
    // The first F10 accepts the entry form, the second the header and the table, after which the
    // bar has the keys again. Both titles are thereby stored without having been edited.
    f.press(key::F10).press(key::F10);
    f.check([](const Screen& s) {
        EXPECT_EQ(trimmed(s.text(24, 1, 78)), "Edit this pull-down menu") << "the bar's again";
    });
    f.press('q');
    f.run();
    const Menu& menu = f.image.menus[0];
    EXPECT_EQ(menu.header.title(), thirty);
    EXPECT_EQ(menu.header.column(), 2);
    EXPECT_EQ(le::getS16(menu.header.bytes(), confman::menu_table_layout::TITLE_WIDTH), 32);
    EXPECT_EQ(menu.entries[0].title(), thirty);
    EXPECT_EQ(menu.entries[0].promptType(), 4) << "nothing of the prompt type after it";
}

// The upper limit is tried on both sides: 80 is refused and 79 is taken.
TEST(MenuEditor, ColumnOutsideZeroToSeventyNineIsRefused) {
    EditorFixture f;
    f.press('e').press(key::ENTER).press(key::ENTER);
    f.check([](const Screen& s) { EXPECT_EQ(promptLine(s), "Enter a number between 0 and 79."); });
    // A refused number keeps the form open with the cursor in the field, so the next F5 clears the
    // "80" and the second F10 tries again.
    f.press(key::F5).type("80").press(key::F10);
    f.check([](const Screen& s) {
        EXPECT_EQ(trimmed(s.text(22, 1, 77)), "Number must be from 0 to 79.");
    });
    f.press(key::F5).type("79").press(key::F10);
    f.press('q');
    f.run();
    // 79 is greater than Tracing's 46, so quitting moves Execution from the first place to the
    // last.
    EXPECT_EQ(f.menuTitles().back(), "Execution") << "sorted by its new column";
    EXPECT_EQ(f.image.menus.back().header.column(), 79);
}

TEST(MenuEditor, EveryFieldHasItsPromptAndItsHelp) {
    struct FieldCase {
        const char* prompt;
        const char* helpStart; // the help box's first words
    };
    const FieldCase header[] = {
        {"Enter a menu title up to 30 characters.",
         "Use this field to set the title of a Pull-Down Menu.  This title will"},
        {"Press F2 for Next Accelerator Key, Shift F2 for Previous.",
         "Use this field to set the Accelerator Key for this Pull-Down menu.  The"},
        {"Enter a number between 0 and 79.",
         "Use this field to set the column position on the Pull-Down Menu bar for"},
        {"Press to F2 edit this menu entry, F3 to insert a new entry, F4 to delete it.",
         "Use this field to change the order of a Pull-Down Menu entry or to edit a"},
    };
    const FieldCase entry[] = {
        {"Enter a menu title up to 30 characters.",
         "Use this field to set the title of a Pull-Down Menu Entry.  This title"},
        {"Press F2 to select the Prompt Type.",
         "Use this field to set the type of prompt that should be displayed when the"},
        {"Enter a prompt string up to 65 characters.",
         "Use this field to define the Prompt String associated with the Prompt Box."},
        {"Enter an J.6 command string.",
         "Use this field to define the J.6 command that will be executed when this"},
        {"Press F2 for Next Accelerator Key, Shift F2 for Previous.",
         "Use this field to set the Accelerator Key for this Pull-Down Menu Entry."},
    };
    EditorFixture f;
    // F1 opens the help and ESC must close only the help. The second look at the prompt proves
    // that the form is still open in the same field; otherwise the walk through the fields would
    // be off by one from here on.
    auto checkField = [&f](const FieldCase& c) {
        f.check([c](const Screen& s) { EXPECT_EQ(promptLine(s), c.prompt); });
        f.press(key::F1);
        f.check([c](const Screen& s) {
            const std::string start = c.helpStart;
            EXPECT_EQ(s.text(14, 3, static_cast<int>(start.size())), start) << c.prompt;
        });
        f.press(key::ESC);
        f.check([c](const Screen& s) { EXPECT_EQ(promptLine(s), c.prompt); });
    };
    f.press('e');
    for (const FieldCase& c : header) {
        checkField(c);
        f.press(key::ENTER);
    }
    // The ENTER after the fourth header case has moved the cursor from row 0 to row 1 of the entry
    // list, so UP takes it back before F2.
    f.press(key::UP).press(key::F2); // row 0: the entry form
    for (const FieldCase& c : entry) {
        checkField(c);
        f.press(key::ENTER);
    }
    f.press(key::ESC).press(key::ESC).press('q');
    f.run();
}

// ------------------------------------------------------------ the entries

TEST(MenuEditor, F3OnTheFullKnowledgeBaseMenuBeeps) {
    // This menu already holds 16 entries, the most the editor allows, so F3 must beep and change
    // nothing. The cursor is expected on screen row 7, which is 6 plus table row 1.
    EditorFixture f;
    f.press('n');
    f.toEntryList();
    f.press(key::DOWN).press(key::F3);
    f.check([&f](const Screen& s) {
        EXPECT_EQ(f.console.beeps(), 1);
        EXPECT_EQ(f.image.menus[1].entries.size(), 16u);
        EXPECT_EQ(s.cursor.row, 7) << "the cursor stays in the row";
        EXPECT_EQ(s.cursor.column, 2);
        EXPECT_EQ(rowTitle(s, 1), "adda to beginning");
    });
    f.press(key::ESC).press('q');
    f.run();
    // Leaving with ESC stores the table, so the count is taken again to see that the store adds
    // nothing either.
    EXPECT_EQ(f.image.menus[1].entries.size(), 16u);
}

TEST(MenuEditor, F3OnRowTwoInsertsNoPromptAtRowThreeAndStoresTheHeader) {
    EditorFixture f;
    f.image.menus = {numberedMenu("Five", 5)};
    // The new title is typed but not accepted with F10 or ESC. It is F3 further down that has to
    // bring it into the image.
    f.press('e').press(key::F5).type("Fives");
    f.press(key::ENTER).press(key::ENTER).press(key::ENTER); // row 0
    f.press(key::DOWN).press(key::DOWN).press(key::F3);
    // The form is still open here, so the image shows what F3 alone has stored: the typed title
    // and its width, 5 + 2 = 7. The new entry follows row 2, and the cursor goes along to row 3,
    // screen row 6 + 3 = 9.
    f.check([&f](const Screen& s) {
        EXPECT_EQ(f.entryTitles(0), (std::vector<std::string>{"1", "2", "3", "", "4", "5"}));
        EXPECT_EQ(f.image.menus[0].header.title(), "Fives");
        EXPECT_EQ(
            le::getS16(f.image.menus[0].header.bytes(), confman::menu_table_layout::TITLE_WIDTH),
            7);
        EXPECT_EQ(rowTitle(s, 3), "");
        EXPECT_EQ(trimmed(s.text(9, 26, 11)), "No prompt");
        EXPECT_EQ(rowTitle(s, 4), "4");
        EXPECT_EQ(positionOf(s, 5), "6");
        EXPECT_EQ(s.cursor.row, 9);
        EXPECT_EQ(promptLine(s),
                  "Press to F2 edit this menu entry, F3 to insert a new entry, F4 to delete it.");
    });
    f.press(key::ESC).press('q');
    f.run();
    // Index 3 is the new entry between "3" and "4". Its order number is row 3 + 1 = 4, written
    // when ESC stored the table.
    const CmdMenu& added = f.image.menus[0].entries[3];
    EXPECT_EQ(added.promptType(), 1);
    EXPECT_EQ(added.orderNumber(), 4) << "stored with the position of its row";
}

TEST(MenuEditor, F3AndF4OnTheLastRowAndOnAnEmptyMenu) {
    struct Case {
        const char* name;
        int entries;
        int row; // where the key is pressed
        int key;
        std::vector<std::string> after;
        int cursorRow;
    };
    // Deleting the last row moves the cursor up to the new last one, while deleting a middle row
    // leaves it in place on the entry that moved up. On an empty menu F3 puts the new entry in row
    // 0, not below it, and F2 and F4 do nothing.
    const Case cases[] = {
        {"F3 on the last row", 5, 4, key::F3, {"1", "2", "3", "4", "5", ""}, 5},
        {"F4 on the last row", 5, 4, key::F4, {"1", "2", "3", "4"}, 3},
        {"F4 on a middle row", 5, 1, key::F4, {"1", "3", "4", "5"}, 1},
        {"F3 on an empty menu", 0, 0, key::F3, {""}, 0},
        {"F4 on an empty menu", 0, 0, key::F4, {}, 0},
        {"F2 on an empty menu", 0, 0, key::F2, {}, 0},
        {"F4 on the only entry", 1, 0, key::F4, {}, 0},
    };
    for (const Case& c : cases) {
        EditorFixture f;
        f.image.menus = {numberedMenu("Menu", c.entries)};
        f.toEntryList();
        for (int i = 0; i < c.row; ++i) {
            f.press(key::DOWN);
        }
        f.press(c.key);
        f.check([&f, &c](const Screen& s) {
            EXPECT_EQ(f.entryTitles(0), c.after) << c.name;
            EXPECT_EQ(s.cursor.row, 6 + c.cursorRow) << c.name;
            // A menu without entries still shows one row numbered 1, hence the minimum. After F4
            // on the only entry, rows is 1: row 0 must show "1" and row 1 nothing.
            const int rows = std::max<int>(static_cast<int>(c.after.size()), 1);
            EXPECT_EQ(positionOf(s, rows - 1), std::to_string(rows)) << c.name;
            EXPECT_EQ(positionOf(s, rows), "") << c.name;
            // Keys that find nothing to work on stay silent here, unlike F3 on a full menu.
            EXPECT_EQ(f.console.beeps(), 0) << c.name;
        });
        f.press(key::ESC).press('q');
        f.run();
    }
}

TEST(MenuEditor, TypedPositionNumbersOrderTheEntriesAtTheNextStore) {
    EditorFixture f;
    f.image.menus = {numberedMenu("Menu", 5)};
    f.toEntryList();
    // The digit replaces the "1" in row 0, so the field reads "3" and not "13" or "31".
    f.type("3");
    f.check([&f](const Screen& s) {
        EXPECT_EQ(positionOf(s, 0), "3");
        EXPECT_EQ(f.entryTitles(0), (std::vector<std::string>{"1", "2", "3", "4", "5"}))
            << "nothing moves before the store";
    });
    // The position fields now read 3, 2, 3, 4, 5 from top to bottom. F10 stores them as order
    // numbers and sorts by them.
    f.press(key::F10);
    f.check([&f](const Screen& s) {
        // Old row 1, then old rows 0 and 2 (both 3, in their order), then 3 and 4.
        EXPECT_EQ(f.entryTitles(0), (std::vector<std::string>{"2", "1", "3", "4", "5"}));
        const std::vector<std::string> shown{"2", "1", "3", "4", "5"};
        for (int row = 0; row < 5; ++row) {
            EXPECT_EQ(rowTitle(s, row), shown[static_cast<std::size_t>(row)]);
            EXPECT_EQ(positionOf(s, row), std::to_string(row + 1));
        }
    });
    f.press('q');
    f.run();
    std::vector<int> orders;
    for (const CmdMenu& e : f.image.menus[0].entries) {
        orders.push_back(e.orderNumber());
    }
    // The positions on the screen were counted afresh as 1 to 5, but the records keep the numbers
    // they were sorted by, with the 3 twice and no 1. Quitting does not renumber them.
    EXPECT_EQ(orders, (std::vector<int>{2, 3, 3, 4, 5}));
}

TEST(MenuEditor, EntryFormShowsTheEntryAndStoresOnF10OrEsc) {
    // F10 and ESC must do the same: in both forms ESC accepts the changes and does not drop them.
    for (const int acceptKey : {key::F10, key::ESC}) {
        EditorFixture f;
        f.toEntryList();
        f.press(key::DOWN).press(key::F2); // "core space available"
        f.check([](const Screen& s) {
            EXPECT_EQ(s.text(9, 4, 1), "╔");
            EXPECT_EQ(s.text(16, 76, 1), "╝");
            struct Label {
                int row, column;
                const char* text;
            };
            const Label labels[] = {{10, 11, "Menu Entry: core space available"},
                                    {11, 10, "Prompt Type: No prompt"},
                                    {12, 15, "Prompt:"},
                                    {14, 10, "J.6 Command: core"},
                                    {15, 6, "Accelerator Key:"}};
            for (const Label& l : labels) {
                EXPECT_EQ(s.text(l.row, l.column, static_cast<int>(std::string(l.text).size())),
                          l.text);
            }
            EXPECT_EQ(s.cursor.row, 10);
            EXPECT_EQ(s.cursor.column, 23);
        });
        // F2 steps the type from "No prompt", stored as 1, to "Prompt Box", stored as 2.
        f.press(key::ENTER).press(key::F2); // prompt type: "Prompt Box"
        f.press(key::ENTER).type("NAME of the thing");
        // The command field already holds "core", so F5 clears it before typing. The prompt above
        // was empty and needs no F5.
        f.press(key::ENTER).press(key::F5).type("memory");
        f.press(key::ENTER).press(key::SHIFT_F2); // accelerator: "9"
        f.check([](const Screen& s) { EXPECT_EQ(s.text(13, 9, 17), "NAME of the thing"); });
        f.press(acceptKey);
        f.check([&f](const Screen& s) {
            EXPECT_EQ(trimmed(s.text(7, 58, 11)), "memory");
            EXPECT_EQ(trimmed(s.text(7, 26, 11)), "Prompt Box");
            EXPECT_EQ(trimmed(s.text(7, 70, 8)), "9");
            // This cell held the corner of the form's frame a moment ago, so it shows whether the
            // screen under the form was put back.
            EXPECT_EQ(s.text(9, 4, 1), "│") << "the table is back under the form";
            EXPECT_EQ(s.cursor.row, 7) << "back on the entry's row";
            // The form's own accept key has already changed the image, before the table is
            // accepted with the second one.
            EXPECT_EQ(f.image.menus[0].entries[1].command(), "memory");
        });
        f.press(acceptKey).press('q');
        f.run();
        const CmdMenu& e = f.image.menus[0].entries[1];
        EXPECT_EQ(e.title(), "core space available");
        EXPECT_EQ(e.promptType(), 2);
        EXPECT_EQ(e.prompt(), "NAME of the thing");
        EXPECT_EQ(e.command(), "memory");
        // 57 is the character code of "9", the key shown in the table.
        EXPECT_EQ(e.accelKey(), 57);
    }
}

TEST(MenuEditor, UnknownStoredCodesAreKeptUnlessTheUserStepsThem) {
    struct Case {
        const char* name;
        std::vector<int> headerKeyKeys; // pressed on the header's key field
        std::vector<int> typeKeys;      // on the entry's prompt type field
        std::vector<int> entryKeyKeys;  // on the entry's key field
        int headerKey, promptType, entryKey;
    };
    // A code the editor does not offer steps as if it were 0. From 0, F2 leads to -59 and Shift F2
    // to 57, and the opposite key leads back to 0. So 13 stepped there and back ends as 0: once
    // left, the unknown code cannot be reached again. Prompt type 3 steps to 1 in the same manner.
    const Case cases[] = {
        {"untouched", {}, {}, {}, 13, 3, 13},
        {"stepped", {key::F2}, {key::F2}, {key::SHIFT_F2}, -59, 1, 57},
        {"stepped there and back", {key::F2, key::SHIFT_F2}, {}, {key::SHIFT_F2, key::F2}, 0, 3, 0},
    };
    for (const Case& c : cases) {
        EditorFixture f;
        Menu menu = numberedMenu("Odd", 1);
        menu.header.setAccelKey(13); // CTRL-M is not offered
        menu.entries[0].setPromptType(3);
        menu.entries[0].setAccelKey(13);
        f.image.menus = {menu};
        f.press('e').press(key::ENTER);
        // An unknown code is shown as blank although the record still holds it, so a blank field
        // must not be stored as 0.
        f.check([](const Screen& s) { EXPECT_EQ(headerOf(s).key, ""); });
        for (int k : c.headerKeyKeys) {
            f.press(k);
        }
        f.press(key::ENTER).press(key::ENTER).press(key::F2);
        f.check([](const Screen& s) { EXPECT_EQ(trimmed(s.text(11, 23, 14)), ""); });
        f.press(key::ENTER);
        for (int k : c.typeKeys) {
            f.press(k);
        }
        // From the prompt type three ENTERs pass the prompt string and the command to reach the
        // accelerator key.
        f.press(key::ENTER).press(key::ENTER).press(key::ENTER);
        for (int k : c.entryKeyKeys) {
            f.press(k);
        }
        f.press(key::F10).press(key::F10).press('q');
        f.run();
        const Menu& stored = f.image.menus[0];
        EXPECT_EQ(stored.header.accelKey(), c.headerKey) << c.name;
        EXPECT_EQ(stored.entries[0].promptType(), c.promptType) << c.name;
        EXPECT_EQ(stored.entries[0].accelKey(), c.entryKey) << c.name;
    }
}

} // namespace
