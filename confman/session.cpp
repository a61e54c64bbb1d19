#include "confman/session.h"

#include "confman/exit_question.h"
#include "confman/forms/form_driver.h"
#include "confman/kit/bar_menu.h"
#include "confman/main_menu.h"
#include "confman/preview/preview.h"
#include "confman/title_box.h"

namespace confman {

int runSession(kit::Kit& kit, Session& session) {
    ConfigImage& image = session.image;
    kit.setFormKeys(standardFormKeys([&image](kit::Kit& k) { return previewFromForm(k, image); }));
    installPreviewMenuKey(kit, image);
    if (session.noColor && kit.videoMode() != kit::VIDEO_MODE_MONO) {
        kit.setVideoMode(kit::VIDEO_MODE_BW80);
    }
    kit.clearScreen(kit::ATTR_SCREEN);
    kit.hideCursor();
    showTitleBox(kit);

    kit.clearScreen(kit::ATTR_MENU_SCREEN);
    kit.setBackgroundAttribute(kit::ATTR_MENU_SCREEN);

    kit::BarMenu menu(kit, MAIN_BAR, mainMenuItems(session.actions, [&kit, &session] {
                          return runExitQuestion(kit, session);
                      }));
    // A console that has stopped (the terminal is gone) gives no more keys:
    // end as if the user had answered N rather than wait for ever.
    while (session.quitRequested == 0 && !kit.consoleStopped()) {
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
