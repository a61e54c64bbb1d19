// Which screen each menu item opens.
#include "confman/app/screens/screens.h"

#include <functional>

namespace confman {

// Fills the actions listed in the table and returns the set; the others keep what the caller put
// there. The stored lambdas hold references to kit and image, so both must outlive the returned
// actions.
ScreenActions configurationScreens(kit::Kit& kit, ConfigImage& image, ScreenActions actions) {
    using Screen = std::function<int(kit::Kit&, ConfigImage&)>;
    // Gives seven items one shared function, configureWindow; id is captured by value because the
    // lambda runs after this call has ended.
    auto window = [](WindowId id) {
        return [id](kit::Kit& k, ConfigImage& i) { return configureWindow(k, i, id); };
    };
    const std::pair<kit::MenuAction ScreenActions::*, Screen> items[] = {
        {&ScreenActions::panels, configurePanels},
        {&ScreenActions::consultation, configureConsultation},
        {&ScreenActions::displayWindow, window(WindowId::Display)},
        {&ScreenActions::questionWindow, window(WindowId::Question)},
        {&ScreenActions::answerWindow, window(WindowId::Answer)},
        {&ScreenActions::fileBox, window(WindowId::FileBox)},
        {&ScreenActions::promptBox, window(WindowId::PromptBox)},
        {&ScreenActions::editBox, window(WindowId::EditBox)},
        {&ScreenActions::confirmationBox, window(WindowId::ConfirmationBox)},
        {&ScreenActions::menuBox, configureMenuBox},
        {&ScreenActions::bannerLayout, configureBannerLayout},
        {&ScreenActions::bannerText, configureBannerText},
        {&ScreenActions::general, configureGeneral},
    };
    for (const auto& item : items) {
        // Copies the screen into the action, since items is gone once this function returns.
        actions.*item.first = [&kit, &image, screen = item.second] { return screen(kit, image); };
    }
    return actions;
}

} // namespace confman
