/*
 * Runs one interactive session: the title box, then the bar menu until quitRequested is nonzero,
 * then a cleared screen. The exit action works on the same Session as the loop, and that shared
 * flag is how it ends the session.
 */
#include "confman/app/session.h"

#include "confman/app/exit_question.h"
#include "confman/app/main_menu.h"
#include "confman/app/title_box.h"
#include "confman/kit/bar_menu.h"
#include "confman/kit/border_set.h"

namespace confman {

// Moves the kit's standard windows to where confman's screens expect them.
static void makeKitSettings(kit::Kit& kit) {
    kit::Window& prompt = kit.promptLine();
    prompt.setFrame(kit::Rect{23, 1, 1, 77});
    prompt.setBorder(kit::BORDER_NONE);
    prompt.setAttributes(kit::ATTR_HEADING, kit::ATTR_HEADING);

    kit::Window& description = kit.descriptionLine();
    description.setFrame(kit::Rect{24, 1, 1, 78});
    description.setBorder(kit::BORDER_NONE);
    description.setAttributes(kit::ATTR_BAR, kit::ATTR_BAR);

    // The error line takes the row above the field prompt line.
    kit::Window& error = kit.errorLine();
    error.setFrame(kit::Rect{22, 1, 1, 77});
    error.setBorder(kit::BORDER_NONE);
    error.setAttributes(kit::ATTR_ERROR, kit::ATTR_ERROR);

    kit::Window& help = kit.helpBox();
    // A Rect is row, column, height, width: nine rows from 13 end at row 21, just above the error
    // line at 22.
    help.setFrame(kit::Rect{13, 1, 9, 78});
    help.setBorder(kit::BORDER_SINGLE);
    help.setAttributes(kit::ATTR_HINT, kit::ATTR_HINT);
}

int runSession(kit::Kit& kit, Session& session) {
    // A monochrome mode stays as it is, both here and on the way out.
    if (session.noColor && kit.videoMode() != kit::VIDEO_MODE_MONO) {
        kit.setVideoMode(kit::VIDEO_MODE_BW80);
    }
    kit.clearScreen(kit::ATTR_SCREEN);
    kit.hideCursor();
    showTitleBox(kit);

    kit.clearScreen(kit::ATTR_MENU_SCREEN);
    kit.setBackgroundAttribute(kit::ATTR_MENU_SCREEN);
    makeKitSettings(kit);

    kit::BarMenu menu(kit, MAIN_BAR, mainMenuItems(session.actions, [&kit, &session] {
                          return runExitQuestion(kit, session);
                      }));
    // runExitQuestion returns LEAVE_MENU for every answer, Esc and a failed save included, so only
    // quitRequested tells leaving the program from going back to the menu.
    while (session.quitRequested == 0) {
        menu.run();
    }

    if (kit.videoMode() != kit::VIDEO_MODE_MONO) {
        kit.setVideoMode(kit::VIDEO_MODE_COLOUR80);
    }
    kit.clearScreen(kit::ATTR_SCREEN);
    kit.hideCursor();
    kit.present();
    return 0;
}

} // namespace confman
