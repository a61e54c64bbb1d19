// The pull-down menu editor behind the main bar's "Menus": a bar of its own
// over the main bar ("Next", "Edit", "Create", "Delete", "Quit"), the shown
// menu's header in a row of fields, and its entries in a table with a
// position number in front of each row.
//
// Every change goes straight into the image's menus; nothing is written to
// disk here. When the editor ends, the menus are ordered by their column
// (equal columns keep their order), the order in which the file stores them.
#pragma once

#include "confman/kit/kit.h"

namespace confman {

class ConfigImage;

// Runs the editor until "Quit", restores the screen under it and returns
// kit::STAY_IN_MENU.
int editPullDownMenus(kit::Kit& kit, ConfigImage& image);

} // namespace confman
