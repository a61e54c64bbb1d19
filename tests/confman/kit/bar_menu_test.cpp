#include "confman/kit/bar_menu.h"
#include "confman/kit/headless_console.h"
#include "confman/kit/key_codes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace kit;

constexpr Rect FRUIT_BOX{2, 1, 5, 12};
constexpr Rect VEG_BOX{2, 20, 6, 14};

// A bar like the program's: items with pull-downs and items with actions,
// and two pull-down items that share a first letter.
struct MenuFixture {
    HeadlessConsole console;
    Kit kit{console};
    std::vector<std::string> called;
    BarMenu menu{kit, Rect{1, 1, 1, 78}, items()};

    MenuAction record(const std::string& name, int result = STAY_IN_MENU) {
        return [this, name, result] {
            called.push_back(name);
            return result;
        };
    }
    PullDownItem pullItem(const std::string& text, int result = STAY_IN_MENU) {
        return PullDownItem{text, text + " desc", record(text, result)};
    }
    std::vector<BarItem> items() {
        std::vector<BarItem> bar;
        bar.push_back(BarItem{
            "Fruit",
            1,
            "Fruit desc",
            {},
            PullDownMenu{FRUIT_BOX,
                         {pullItem("Apple"), pullItem("Banana"), pullItem("Cherry", LEAVE_MENU)}}});
        bar.push_back(BarItem{"Nuts", 10, "Nuts desc", record("Nuts"), std::nullopt});
        bar.push_back(BarItem{"Veg",
                              20,
                              "Veg desc",
                              {},
                              PullDownMenu{VEG_BOX,
                                           {pullItem("Pea"), pullItem("Potato"), pullItem("Leek"),
                                            pullItem("Bean")}}});
        bar.push_back(BarItem{"Quit", 30, "Quit desc", record("Quit", LEAVE_MENU), std::nullopt});
        kit.clearScreen(ATTR_MENU_SCREEN);
        kit.descriptionLine().setFrame(Rect{24, 1, 1, 78});
        return bar;
    }
};

// What the user sees of the menu: read back from the presented screen.
struct MenuView {
    std::string barItem;     // the highlighted bar item
    std::string pullDown;    // the open pull-down ("Fruit", "Veg" or "")
    std::string pullItem;    // its highlighted item
    std::string description; // the description line
    bool operator==(const MenuView&) const = default;
};

std::ostream& operator<<(std::ostream& out, const MenuView& v) {
    return out << "{" << v.barItem << ", " << v.pullDown << ", " << v.pullItem << ", "
               << v.description << "}";
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') {
        s.pop_back();
    }
    while (!s.empty() && s.front() == ' ') {
        s.erase(0, 1);
    }
    return s;
}

MenuView viewOf(const Screen& s) {
    MenuView view;
    const std::pair<int, const char*> bar[] = {
        {2, "Fruit"}, {11, "Nuts"}, {21, "Veg"}, {31, "Quit"}};
    for (const auto& [column, text] : bar) {
        if (s.at(1, column).attr == 0x47) {
            view.barItem += text;
        }
    }
    const std::pair<Rect, const char*> boxes[] = {{FRUIT_BOX, "Fruit"}, {VEG_BOX, "Veg"}};
    for (const auto& [box, name] : boxes) {
        if (s.text(box.row, box.column, 1) == "┌") {
            view.pullDown += name;
            for (int r = box.row + 1; r < box.row + box.height - 1; ++r) {
                if (s.at(r, box.column + 1).attr == 0x30) {
                    view.pullItem += trimmed(s.text(r, box.column + 1, box.width - 2));
                }
            }
        }
    }
    view.description = trimmed(s.text(24));
    return view;
}

struct NavigationCase {
    std::vector<int> keys;
    MenuView view;
    std::vector<std::string> called;
};

TEST(BarMenu, Navigation) {
    using namespace kit::key;
    const NavigationCase cases[] = {
        {{}, {"Fruit", "", "", "Fruit desc"}, {}},
        {{RIGHT}, {"Nuts", "", "", "Nuts desc"}, {}},
        {{LEFT}, {"Quit", "", "", "Quit desc"}, {}},
        {{RIGHT, RIGHT, RIGHT, RIGHT}, {"Fruit", "", "", "Fruit desc"}, {}},
        {{END}, {"Quit", "", "", "Quit desc"}, {}},
        {{END, HOME}, {"Fruit", "", "", "Fruit desc"}, {}},
        // Enter or Down opens the pull-down at its first item.
        {{ENTER}, {"Fruit", "Fruit", "Apple", "Apple desc"}, {}},
        {{DOWN}, {"Fruit", "Fruit", "Apple", "Apple desc"}, {}},
        {{ENTER, DOWN, DOWN}, {"Fruit", "Fruit", "Cherry", "Cherry desc"}, {}},
        {{ENTER, DOWN, DOWN, DOWN}, {"Fruit", "Fruit", "Apple", "Apple desc"}, {}},
        {{ENTER, UP}, {"Fruit", "Fruit", "Cherry", "Cherry desc"}, {}},
        {{ENTER, END}, {"Fruit", "Fruit", "Cherry", "Cherry desc"}, {}},
        {{ENTER, END, HOME}, {"Fruit", "Fruit", "Apple", "Apple desc"}, {}},
        // Left and Right take the open pull-down along the bar, past items without one.
        {{ENTER, RIGHT}, {"Nuts", "", "", "Nuts desc"}, {}},
        {{ENTER, RIGHT, RIGHT}, {"Veg", "Veg", "Pea", "Pea desc"}, {}},
        {{ENTER, LEFT}, {"Quit", "", "", "Quit desc"}, {}},
        {{ENTER, LEFT, LEFT}, {"Veg", "Veg", "Pea", "Pea desc"}, {}},
        {{ENTER, DOWN, RIGHT, RIGHT, LEFT, LEFT}, {"Fruit", "Fruit", "Banana", "Banana desc"}, {}},
        // Esc closes the pull-down; the bar then moves on its own.
        {{ENTER, ESC}, {"Fruit", "", "", "Fruit desc"}, {}},
        {{ENTER, ESC, RIGHT, RIGHT}, {"Veg", "", "", "Veg desc"}, {}},
        {{ENTER, RIGHT, ESC, RIGHT}, {"Veg", "", "", "Veg desc"}, {}},
        // Enter calls the action; after STAY_IN_MENU the menu is as it was.
        {{ENTER, DOWN, ENTER}, {"Fruit", "Fruit", "Banana", "Banana desc"}, {"Banana"}},
        {{RIGHT, ENTER}, {"Nuts", "", "", "Nuts desc"}, {"Nuts"}},
        {{ENTER, RIGHT, ENTER}, {"Nuts", "", "", "Nuts desc"}, {"Nuts"}},
        // A first letter that no other item shares chooses the item.
        {{'v'}, {"Veg", "Veg", "Pea", "Pea desc"}, {}},
        {{'N'}, {"Nuts", "", "", "Nuts desc"}, {"Nuts"}},
        {{'v', 'l'}, {"Veg", "Veg", "Leek", "Leek desc"}, {"Leek"}},
        // A shared letter only moves to the next item that has it.
        {{'v', 'p'}, {"Veg", "Veg", "Potato", "Potato desc"}, {}},
        {{'v', 'p', 'P'}, {"Veg", "Veg", "Pea", "Pea desc"}, {}},
        // Other keys change nothing.
        {{'x', F1, TAB}, {"Fruit", "", "", "Fruit desc"}, {}},
        {{ENTER, 'x', PGDN}, {"Fruit", "Fruit", "Apple", "Apple desc"}, {}},
    };
    for (const NavigationCase& c : cases) {
        MenuFixture f;
        for (int k : c.keys) {
            f.console.press(k);
        }
        bool checked = false;
        MenuView seen;
        f.console.check([&](const Screen& shown) {
            seen = viewOf(shown);
            checked = true;
        });
        f.console.press(ESC).press(ESC).press(ESC);
        const int result = f.menu.run();
        std::string keys;
        for (int k : c.keys) {
            keys += std::to_string(k) + " ";
        }
        ASSERT_TRUE(checked) << "keys " << keys;
        EXPECT_EQ(result, MENU_ESCAPED) << "keys " << keys;
        EXPECT_EQ(seen, c.view) << "keys " << keys;
        EXPECT_EQ(f.called, c.called) << "keys " << keys;
    }
}

TEST(BarMenu, LeaveMenuEndsTheRunAndRestoresTheScreen) {
    // From a bar item, and from a pull-down item (whose box is taken down).
    const std::vector<int> paths[] = {{key::END, key::ENTER}, {'f', key::UP, key::ENTER}, {'q'}};
    for (const std::vector<int>& keys : paths) {
        MenuFixture f;
        for (int k : keys) {
            f.console.press(k);
        }
        EXPECT_EQ(f.menu.run(), LEAVE_MENU);
        EXPECT_EQ(f.console.stepsLeft(), 0u);
        ASSERT_EQ(f.called.size(), 1u);
        for (int r = 2; r < 24; ++r) {
            EXPECT_EQ(f.kit.screen().text(r), std::string(80, ' ')) << "row " << r;
        }
    }
}

TEST(BarMenu, EscOnTheBarEndsTheRunAndTheNextRunStartsWhereItWas) {
    MenuFixture f;
    f.console.press(key::RIGHT).press(key::RIGHT).press(key::ESC);
    EXPECT_EQ(f.menu.run(), MENU_ESCAPED);
    EXPECT_EQ(f.menu.currentItem(), 2);
    f.console.check([](const Screen& s) { EXPECT_EQ(viewOf(s).barItem, "Veg"); }).press(key::ESC);
    EXPECT_EQ(f.menu.run(), MENU_ESCAPED);
}

// Screen readers follow the cursor, hidden or not: it stands on the first
// letter of the highlighted item, on the bar or in the pull-down.
TEST(BarMenu, TheHiddenCursorStandsOnTheHighlightedItem) {
    struct CursorCase {
        std::vector<int> keys;
        int row;
        int column;
    };
    const CursorCase cases[] = {
        {{}, 1, 2},
        {{key::RIGHT}, 1, 11},
        {{key::ENTER}, 3, 3},
        {{key::ENTER, key::DOWN}, 4, 3},
        {{key::END, key::LEFT, key::ENTER, key::END}, 6, 22},
    };
    for (const CursorCase& c : cases) {
        MenuFixture f;
        for (int k : c.keys) {
            f.console.press(k);
        }
        f.console.check([&c](const Screen& s) {
            EXPECT_EQ(s.cursor, (CursorState{false, c.row, c.column})) << c.row << "," << c.column;
        });
        f.console.press(key::ESC);
        if (c.row > 1) {
            f.console.press(key::ESC); // closes the pull-down first
        }
        f.menu.run();
        EXPECT_EQ(f.console.stepsLeft(), 0u);
    }
}

// A key of the kit's menu key table runs its handler wherever the
// highlight is; the menu then goes on as it was.
TEST(BarMenu, AMenuKeyRunsItsHandlerAndTheMenuGoesOn) {
    MenuFixture f;
    int runs = 0;
    f.kit.setMenuKeys({{key::F8, [&runs](Kit& k) {
                            ++runs;
                            k.screen().write(10, 10, "drawn over", k.attribute(ATTR_BAR));
                        }}});
    Screen pulledDown;
    f.console.press(key::ENTER).press(key::DOWN).check([&pulledDown](const Screen& s) {
        pulledDown = s;
    });
    f.console.press(key::F8).check(
        [&pulledDown](const Screen& s) { EXPECT_EQ(viewOf(s), viewOf(pulledDown)); });
    f.console.press(key::ENTER).press(key::ESC).press(key::ESC);
    f.menu.run();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(f.called, std::vector<std::string>{"Banana"});
}

TEST(BarMenu, DrawsBarAndPullDownInTheirAttributes) {
    MenuFixture f;
    const Screen before = f.kit.screen();
    f.console.press(key::ENTER).press(key::DOWN).check([](const Screen& s) {
        // The bar: 78 columns from column 1, the highlighted item over its text only.
        EXPECT_EQ(s.at(1, 0).attr, 0x17);
        EXPECT_EQ(s.at(1, 1).attr, 0x71);
        EXPECT_EQ(s.at(1, 78).attr, 0x71);
        EXPECT_EQ(s.at(1, 79).attr, 0x17);
        EXPECT_EQ(s.text(1, 2, 5), "Fruit");
        for (int c = 2; c < 7; ++c) {
            EXPECT_EQ(s.at(1, c).attr, 0x47);
        }
        EXPECT_EQ(s.at(1, 7).attr, 0x71);
        EXPECT_EQ(s.text(1, 11, 4), "Nuts");
        EXPECT_EQ(s.at(1, 11).attr, 0x71);
        // The pull-down: single border in attribute 1, items in 8, the
        // highlighted one in 9 across the box.
        EXPECT_EQ(s.text(2, 1, 12), "┌──────────┐");
        EXPECT_EQ(s.text(3, 1, 12), "│ Apple    │");
        EXPECT_EQ(s.text(4, 1, 12), "│ Banana   │");
        EXPECT_EQ(s.text(6, 1, 12), "└──────────┘");
        EXPECT_EQ(s.at(2, 1).attr, 0x17);
        for (int c = 2; c < 12; ++c) {
            EXPECT_EQ(s.at(3, c).attr, 0x13) << c;
            EXPECT_EQ(s.at(4, c).attr, 0x30) << c;
        }
        // The description line.
        EXPECT_EQ(s.text(24, 1, 12), "Banana desc ");
        EXPECT_EQ(s.at(24, 1).attr, 0x71);
        EXPECT_EQ(s.at(24, 78).attr, 0x71);
        EXPECT_EQ(s.at(24, 0).attr, 0x17);
        EXPECT_EQ(s.at(24, 79).attr, 0x17);
    });
    f.console.press(key::ESC).check([&](const Screen& s) {
        for (int r = 2; r < 24; ++r) {
            EXPECT_EQ(s.text(r), before.text(r)) << "row " << r;
        }
    });
    f.console.press(key::ESC);
    EXPECT_EQ(f.menu.run(), MENU_ESCAPED);
    EXPECT_EQ(f.console.stepsLeft(), 0u);
}

} // namespace
