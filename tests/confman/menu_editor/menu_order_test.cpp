// The stable orders of the menus (by column) and of a menu's entries (by
// the position numbers last stored).
#include "confman/menu_editor/menu_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using confman::CmdMenu;
using confman::Menu;

// Menus by column and entries by order number must compare alike, so the same pairs go through
// both functions.
TEST(MenuOrder, CompareGivesSignedThreeWayResults) {
    struct Case {
        std::int16_t a, b;
        int result;
    };
    // The result is the bare sign: 5 against 3 gives 1, not 2. The last two pairs rule out a
    // 16-bit subtraction: 0 minus -32768 is 32768, which wraps to a negative number, and 32767
    // minus -32768 wraps to -1.
    const Case cases[] = {{5, 3, 1},   {3, 5, -1},     {4, 4, 0},
                          {-1, 0, -1}, {0, -32768, 1}, {32767, -32768, 1}};
    for (const Case& c : cases) {
        confman::MenuTable ma, mb;
        ma.setColumn(c.a);
        mb.setColumn(c.b);
        EXPECT_EQ(confman::compareMenuColumns(ma, mb), c.result) << c.a << " " << c.b;
        CmdMenu ea, eb;
        ea.setOrderNumber(c.a);
        eb.setOrderNumber(c.b);
        EXPECT_EQ(confman::compareEntryOrder(ea, eb), c.result) << c.a << " " << c.b;
    }
}

TEST(MenuOrder, MenusSortByColumnKeepingEqualColumnsInOrder) {
    // Three menus share column 0 and must stay in the order new, other, Execution. The -3 shows
    // that negative columns sort in front of 0.
    const std::pair<const char*, std::int16_t> given[] = {
        {"Tracing", 46}, {"new", 0}, {"Cache", 35}, {"other", 0}, {"Execution", 0}, {"far", -3}};
    std::vector<Menu> menus;
    for (const auto& [title, column] : given) {
        Menu menu;
        menu.header.setTitle(title);
        menu.header.setColumn(column);
        menu.entries.resize(1);
        menus.push_back(std::move(menu));
    }
    confman::sortMenusByColumn(menus);
    std::vector<std::string> titles;
    for (const Menu& m : menus) {
        titles.push_back(m.header.title());
        EXPECT_EQ(m.entries.size(), 1u) << "entries travel with their menu";
    }
    EXPECT_EQ(titles,
              (std::vector<std::string>{"far", "new", "other", "Execution", "Cache", "Tracing"}));
}

// The numbers 3, 1, 3, 2 of the first four give b, d, a, c, with a before c because equal numbers
// keep their order. The 0 and -9 behind them would come first in a full sort, so they show that
// the limit holds.
TEST(MenuOrder, EntriesSortByOrderNumberWithinTheShownRowsOnly) {
    // Six entries, of which the first four are sorted; equal numbers keep order.
    const std::pair<const char*, std::int16_t> given[] = {{"a", 3}, {"b", 1}, {"c", 3},
                                                          {"d", 2}, {"e", 0}, {"f", -9}};
    std::vector<CmdMenu> list;
    for (const auto& [title, order] : given) {
        CmdMenu entry;
        entry.setTitle(title);
        entry.setOrderNumber(order);
        list.push_back(entry);
    }
    confman::sortEntriesByOrder(list, 4);
    std::string titles;
    for (const CmdMenu& e : list) {
        titles += e.title();
    }
    EXPECT_EQ(titles, "bdacef");
}

} // namespace
