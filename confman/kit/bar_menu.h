// Bar menus with pull-down menus and the description line.
//
// The bar lies in one row; each of its items either opens a pull-down menu
// (a bordered box under it) or calls an action. Pull-down items call
// actions. An action returns STAY_IN_MENU to have the menu shown again as it
// was, or LEAVE_MENU to end the run of the bar menu. The description of the
// highlighted item stands on the kit's description line.
//
// Keys: Left and Right move along the bar (also while a pull-down is open,
// which then moves along to the neighbour's pull-down), Home and End go to
// the first and last item, Up and Down move in a pull-down (Down on the bar
// opens the item's pull-down), Enter opens a pull-down or calls the action,
// Esc closes the pull-down or, on the bar, ends the run. The first letter of
// an item highlights it; when no other item shares the letter it is chosen
// as with Enter. A key of the kit's menu key table (Kit::setMenuKeys) runs
// its handler wherever the highlight is, and the menu goes on as it was.
//
// The cursor stays hidden but stands on the highlighted item, where screen
// readers look for it.
#pragma once

#include "confman/kit/kit.h"
#include "confman/kit/window.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {

inline constexpr int STAY_IN_MENU = 0;
inline constexpr int LEAVE_MENU = 1;
inline constexpr int MENU_ESCAPED = 2; // a run ended with Esc on the bar

using MenuAction = std::function<int()>;

struct PullDownItem {
    std::string text; // code page 437
    std::string description;
    MenuAction action; // no action: Enter does nothing
};

struct PullDownMenu {
    Rect frame; // the box, border included; item i is on row i inside it
    std::vector<PullDownItem> items;
};

struct BarItem {
    std::string text;
    int column = 0; // from the bar's left edge
    std::string description;
    MenuAction action; // used when the item has no pull-down
    std::optional<PullDownMenu> pullDown;
};

struct MenuAttributes {
    int bar = ATTR_BAR;
    int barHighlight = ATTR_BAR_HIGHLIGHT;
    int box = ATTR_MENU_SCREEN;
    int item = ATTR_MENU_ITEM;
    int itemHighlight = ATTR_MENU_HIGHLIGHT;
};

class BarMenu {
  public:
    BarMenu(Kit& kit, Rect bar, std::vector<BarItem> items, MenuAttributes attrs = {});
    ~BarMenu();
    BarMenu(const BarMenu&) = delete;
    BarMenu& operator=(const BarMenu&) = delete;

    // Runs the menu until an action returns LEAVE_MENU (result LEAVE_MENU)
    // or Esc is pressed on the bar (result MENU_ESCAPED). The highlighted
    // items are kept for the next run.
    int run();

    int currentItem() const { return current_; }

  private:
    void drawBar();
    void drawPullDown();
    void showDescription();
    void placeHiddenCursor();
    void openPullDown();
    void closePullDown();
    bool hasPullDown(int item) const;
    void moveOnBar(int newItem);
    // Runs an action; returns its result.
    int callAction(const MenuAction& action);
    // Index of the item (of texts) to go to for a typed letter; -1 when none.
    // unique is set when no other item begins with that letter.
    static int findByLetter(const std::vector<const std::string*>& texts, int from, int key,
                            bool& unique);

    Kit& kit_;
    Rect bar_;
    std::vector<BarItem> items_;
    MenuAttributes attrs_;
    int current_ = 0;
    bool dropped_ = false;         // pull-downs open as the highlight moves along the bar
    std::vector<int> pullCurrent_; // highlighted row of each item's pull-down
    std::unique_ptr<Window> pullWindow_;
};

} // namespace kit
