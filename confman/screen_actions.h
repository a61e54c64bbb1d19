// The screens that the menu items open. Each runs its screen to the end,
// restores the screen under it and returns kit::STAY_IN_MENU. An item
// without a screen simply returns to the menu; configurationScreens()
// (screens/screens.h) binds the configuration screens.
#pragma once

#include "confman/kit/bar_menu.h"

namespace confman {

struct ScreenActions {
    static int stayInMenu() { return kit::STAY_IN_MENU; }

    kit::MenuAction panels = stayInMenu;
    kit::MenuAction consultation = stayInMenu;
    kit::MenuAction displayWindow = stayInMenu;
    kit::MenuAction questionWindow = stayInMenu;
    kit::MenuAction answerWindow = stayInMenu;
    kit::MenuAction fileBox = stayInMenu;
    kit::MenuAction promptBox = stayInMenu;
    kit::MenuAction editBox = stayInMenu;
    kit::MenuAction confirmationBox = stayInMenu;
    kit::MenuAction menuBox = stayInMenu;
    kit::MenuAction pullDownMenus = stayInMenu;
    kit::MenuAction bannerLayout = stayInMenu;
    kit::MenuAction bannerText = stayInMenu;
    kit::MenuAction general = stayInMenu;
};

} // namespace confman
