// Which screen each menu item opens.
#include "confman/screens/screens.h"

#include <functional>

namespace confman {

// Pairs each listed ScreenActions member with the screen it opens, then gives that member a call
// without arguments. The struct comes in by value and is returned, so members without a row keep
// what the caller set.
ScreenActions configurationScreens(kit::Kit& kit, ConfigImage& image, ScreenActions actions) {
    using Screen = std::function<int(kit::Kit&, ConfigImage&)>;
    // Captures the id by value, so that the three-argument configureWindow fits the two-argument
    // Screen.
    auto window = [](WindowId id) {
        return [id](kit::Kit& k, ConfigImage& i) { return configureWindow(k, i, id); };
    };
    const std::pair<kit::MenuAction ScreenActions::*, Screen> items[] = {
        {&ScreenActions::panels, configurePanels},
        {&ScreenActions::consultation, configureConsultation},
        {&ScreenActions::displayWindow, window(WindowId::DISPLAY)},
        {&ScreenActions::questionWindow, window(WindowId::QUESTION)},
        {&ScreenActions::answerWindow, window(WindowId::ANSWER)},
        {&ScreenActions::fileBox, window(WindowId::FILE_BOX)},
        {&ScreenActions::promptBox, window(WindowId::PROMPT_BOX)},
        {&ScreenActions::editBox, window(WindowId::EDIT_BOX)},
        {&ScreenActions::confirmationBox, window(WindowId::CONFIRMATION_BOX)},
        {&ScreenActions::menuBox, configureMenuBox},
        {&ScreenActions::bannerLayout, configureBannerLayout},
        {&ScreenActions::bannerText, configureBannerText},
        {&ScreenActions::general, configureGeneral},
    };
    for (const auto& item : items) {
        // kit and image are held by reference and must outlive the returned actions; screen is
        // copied because items ends with this function.
        actions.*item.first = [&kit, &image, screen = item.second] { return screen(kit, image); };
    }
    return actions;
}

} // namespace confman
