// The editor's state over the image's menus: which menu is shown, where new
// menus and entries go, where the cursor goes, and how a menu of more than
// 16 entries keeps the ones it does not show.
#include "common/le_bytes.h"
#include "config_file/config_image.h"
#include "config_file/default_menus.h"
#include "confman/menu_editor/menu_editor_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using confman::CmdMenu;
using confman::Menu;
using confman::MenuEditorState;

// The titles in array order, which is the order the editor steps through.
std::vector<std::string> titles(const std::vector<Menu>& menus) {
    std::vector<std::string> out;
    for (const Menu& m : menus) {
        out.push_back(m.header.title());
    }
    return out;
}

// A menu whose entries are titled "1", "2", ... count.
Menu numberedMenu(int count) {
    Menu menu;
    menu.header.setTitle("numbered");
    for (int i = 1; i <= count; ++i) {
        CmdMenu entry;
        entry.setTitle(std::to_string(i));
        // The numbers start at 101, so an entry that kept its stored number can be told from one
        // renumbered from 1.
        entry.setOrderNumber(static_cast<std::int16_t>(100 + i));
        menu.entries.push_back(entry);
    }
    return menu;
}

// Joins the titles with spaces and writes "new" for an empty one, so an inserted entry shows up in
// the text. A menu without entries gives an empty string.
std::string entryTitles(const Menu& menu) {
    std::string out;
    for (const CmdMenu& e : menu.entries) {
        out += (out.empty() ? "" : " ") + (e.title().empty() ? std::string("new") : e.title());
    }
    return out;
}

TEST(MenuEditorState, CreateAndDeleteKeepTheShownPlace) {
    confman::ConfigImage image;
    confman::installDefaultMenus(image);
    // The state works on the image's own vector, so the test can look at the image after each step
    // without copying anything back.
    MenuEditorState state(image.menus);
    state.showNext();
    state.createMenu(); // in front of "Knowledge Base"
    EXPECT_EQ(state.currentMenuIndex(), 1u);
    EXPECT_EQ(state.currentMenu().header.title(), "");
    EXPECT_EQ(titles(image.menus),
              (std::vector<std::string>{"Execution", "", "Knowledge Base", "Cache", "Tracing"}));
    state.showNext();
    EXPECT_EQ(state.currentMenu().header.title(), "Knowledge Base");

    state.showNext();
    state.showNext();
    EXPECT_EQ(state.currentMenu().header.title(), "Tracing");
    state.deleteMenu(); // the last: the first is shown
    EXPECT_EQ(state.currentMenuIndex(), 0u);
    EXPECT_EQ(titles(image.menus),
              (std::vector<std::string>{"Execution", "", "Knowledge Base", "Cache"}));
    state.deleteMenu(); // the first: the one that followed is shown
    EXPECT_EQ(state.currentMenu().header.title(), "");
    // Three menus are left here. Deleting the last of them must leave a state that can still be
    // asked, which the next checks do.
    while (state.hasMenus()) {
        state.deleteMenu();
    }
    EXPECT_EQ(state.currentMenuIndex(), 0u);
    EXPECT_EQ(state.rowCount(), 0u);
    // Without menus there is still a current menu to draw, a blank one: byte 6 is the first of the
    // title, and zero there means no title.
    EXPECT_EQ(state.currentMenu().header.bytes()[6], 0);
    state.createMenu(); // into the empty array
    EXPECT_EQ(image.menus.size(), 1u);
    EXPECT_EQ(state.rowCount(), 1u); // one row even without entries
    EXPECT_TRUE(image.menus[0].entries.empty());
}

TEST(MenuEditorState, InsertAndDeleteEntriesMoveTheCursor) {
    struct Case {
        int entries;
        enum { INSERT, DELETE } what;
        std::size_t row;
        std::optional<std::size_t> cursor; // nothing: refused
        const char* after;
    };
    // An insertion goes behind the given row and the cursor follows it, so row 2 of 5 gives 3; an
    // empty menu gives 0. A deletion keeps the row unless it was the last entry, when the cursor
    // moves up one, but not below 0. From 16 entries on, an insertion is refused and the menu
    // stays as it was.
    const Case cases[] = {
        {5, Case::INSERT, 2, 3, "1 2 3 new 4 5"},
        {5, Case::INSERT, 4, 5, "1 2 3 4 5 new"},
        {0, Case::INSERT, 0, 0, "new"},
        {16, Case::INSERT, 3, std::nullopt, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16"},
        {5, Case::DELETE, 4, 3, "1 2 3 4"},
        {5, Case::DELETE, 1, 1, "1 3 4 5"},
        {1, Case::DELETE, 0, 0, ""},
        {0, Case::DELETE, 0, 0, ""},
        // Beyond 16 entries, row 15 is not the last entry: the cursor stays.
        {20, Case::DELETE, 15, 15, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 17 18 19 20"},
        {17, Case::INSERT, 0, std::nullopt, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17"},
    };
    for (const Case& c : cases) {
        std::vector<Menu> menus{numberedMenu(c.entries)};
        MenuEditorState state(menus);
        std::optional<std::size_t> cursor;
        if (c.what == Case::INSERT) {
            cursor = state.insertEntry(c.row);
        } else {
            cursor = state.deleteEntry(c.row);
        }
        EXPECT_EQ(cursor, c.cursor) << c.entries << " entries, row " << c.row;
        EXPECT_EQ(entryTitles(menus[0]), c.after) << c.entries << " entries, row " << c.row;
        // The entry vector must hold no spare capacity after each case, the refused ones included.
        EXPECT_EQ(menus[0].entries.capacity(), menus[0].entries.size());
        if (c.what == Case::INSERT && cursor) {
            const CmdMenu& added = menus[0].entries[*cursor];
            EXPECT_EQ(added.promptType(), 1);
            int nonZero = 0;
            // The prompt type 1 is stored in two bytes of which one is zero, so exactly one byte
            // may differ from zero. Even the order number stays 0 until the order is stored.
            for (std::uint8_t b : added.bytes()) {
                nonZero += b != 0;
            }
            EXPECT_EQ(nonZero, 1) << "all zero but the prompt type";
        }
    }
}

TEST(MenuEditorState, StoringOrdersTheShownRowsAndKeepsTheRestBehind) {
    std::vector<Menu> menus{numberedMenu(20)};
    MenuEditorState state(menus);
    // The positions start as 1 to 16. Row 0 with 3 now ties with row 2 and stays ahead of it,
    // while row 15 with 0 goes to the front, which gives 16, 2, 1, 3.
    state.positionNumbers()[0] = 3;
    state.positionNumbers()[15] = 0;
    state.storeOrder();
    EXPECT_EQ(entryTitles(menus[0]), "16 2 1 3 4 5 6 7 8 9 10 11 12 13 14 15 17 18 19 20");
    // The entries beyond the table keep their stored numbers.
    EXPECT_EQ(menus[0].entries[16].orderNumber(), 117);
    EXPECT_EQ(menus[0].entries[19].orderNumber(), 120);
    // The entries carry the numbers as they were typed, 0 and 3, not their new places.
    EXPECT_EQ(menus[0].entries[0].orderNumber(), 0);
    EXPECT_EQ(menus[0].entries[2].orderNumber(), 3);
    // After the sort the shown positions start over at 1 to 16. They reach the entries only when
    // the order is stored again.
    for (std::size_t j = 0; j < 16; ++j) {
        EXPECT_EQ(state.positionNumbers()[j], static_cast<std::int16_t>(j + 1));
    }
}

TEST(MenuEditorState, HeaderStoreSetsTheTitleWidthAndKeepsAnUntouchedKey) {
    confman::ConfigImage image;
    confman::installDefaultMenus(image);
    MenuEditorState state(image.menus);
    // No key value means the user left that field alone, so the menu's key 5 has to survive. The
    // width is derived from the title: 3 + 2 = 5.
    state.storeHeader("Run", std::nullopt, 2);
    // A reference into the vector, so it shows the second store too. It stays valid because no
    // menu is added or removed here.
    const confman::MenuTable& h = image.menus[0].header;
    EXPECT_EQ(h.title(), "Run");
    EXPECT_EQ(le::getS16(h.bytes(), confman::menu_table_layout::TITLE_WIDTH), 5);
    EXPECT_EQ(h.column(), 2);
    EXPECT_EQ(h.accelKey(), 5); // kept
    // Thirty characters fill the title field from byte 6 to byte 35 with no room for a terminator,
    // directly in front of the column word at 36. The width becomes 30 + 2 = 32.
    const std::string thirty = "abcdefghijklmnopqrstuvwxyz0123";
    state.storeHeader(thirty, std::int16_t{-59}, 79);
    EXPECT_EQ(h.title(), thirty);
    EXPECT_EQ(le::getS16(h.bytes(), confman::menu_table_layout::TITLE_WIDTH), 32);
    EXPECT_EQ(h.column(), 79) << "a full title does not run into the column";
    EXPECT_EQ(h.accelKey(), -59);
}

} // namespace
