/*
 * Puts a framed box of six centred rows on the screen, holds it through one wait and closes it
 * before returning.
 */
#include "confman/title_box.h"

#include "confman/kit/border_set.h"
#include "confman/kit/window.h"

namespace confman {

void showTitleBox(kit::Kit& kit) {
    kit::Window box(kit, kit::Rect{7, 17, 8, 51}, kit::BORDER_DOUBLE, kit::ATTR_FORM,
                    kit::ATTR_COMPANY);
    box.open();
    box.printCentred(0, "", kit::ATTR_FORM);
    box.printCentred(1, "J.6 Configuration Manager", kit::ATTR_FORM);
    box.printCentred(2, "Version 2.1(1)", kit::ATTR_FORM);
    box.printCentred(3, "Brantlewick, Inc.", kit::ATTR_COMPANY);
    box.printCentred(4, NOTICE_LINE, kit::ATTR_FORM);
    box.printCentred(5, "", kit::ATTR_FORM);
    // The wait counts hundredths of a second, so 200 makes the two seconds.
    kit.wait(200);
    box.close();
}

} // namespace confman
