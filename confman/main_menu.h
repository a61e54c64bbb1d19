// The bar menu of confman with its three pull-down menus.
#pragma once

#include "confman/kit/bar_menu.h"
#include "confman/screen_actions.h"

#include <vector>

namespace confman {

// Where the bar lies: row 1, column 1, one row of 78 columns.
inline constexpr kit::Rect MAIN_BAR{1, 1, 1, 78};

// The six bar items; "Exit" calls exitAction.
std::vector<kit::BarItem> mainMenuItems(const ScreenActions& actions, kit::MenuAction exitAction);

} // namespace confman
