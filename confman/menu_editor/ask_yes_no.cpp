/*
 * Asks in a temporary window and takes the first key as the answer.
 */
#include "confman/menu_editor/ask_yes_no.h"

#include "confman/kit/attributes.h"
#include "confman/kit/border_set.h"
#include "confman/kit/window.h"

#include <algorithm>

namespace confman {

namespace {
constexpr int WIDEST_BOX = 79;
}

bool askYesNo(kit::Kit& kit, int row, int column, std::string_view question) {
    if (question.empty()) {
        return false;
    }
    const int length = static_cast<int>(std::min<std::size_t>(question.size(), WIDEST_BOX));
    // Border and margins take four columns and the cursor one: 20 characters give a 25-column box
    // with the cursor at column 20. From 74 characters on, the width stays 79.
    const int width = std::min(length + 5, WIDEST_BOX);
    kit::Window box(kit, kit::Rect{row, column, 3, width}, kit::BORDER_DOUBLE, kit::ATTR_BAR,
                    kit::ATTR_BAR);
    box.open();
    box.print(0, 0, question);
    box.placeCursor(0, length);
    kit.showCursor();
    const int key = kit.readKey();
    box.close();
    kit.hideCursor();
    return key == 'y' || key == 'Y';
}

} // namespace confman
