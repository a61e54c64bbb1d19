// The configuration screens behind the bar menu's items. Each runs its
// screen to the end on the in-memory image, restores the screen under it
// and returns kit::STAY_IN_MENU. Nothing here writes the file.
#pragma once

#include "config_file/config_image.h"
#include "confman/kit/kit.h"
#include "confman/screen_actions.h"
#include "confman/screens/screen_table.h"

#include <cstdint>
#include <span>

namespace confman {

// The layouts, for the engine and for tests.
extern const ScreenLayout PANELS_LAYOUT;
extern const ScreenLayout CONSULTATION_LAYOUT;
extern const ScreenLayout WINDOW_LAYOUT; // the window form, on a WindowSettings record
extern const ScreenLayout MENU_BOX_LAYOUT;
extern const ScreenLayout GENERAL_LAYOUT;

// Windows: "Panels", "Consultation".
int configurePanels(kit::Kit& kit, ConfigImage& image);
int configureConsultation(kit::Kit& kit, ConfigImage& image);

// The one window screen of the seven WindowSettings items: "Application
// Display", "Question", "Answer" (Windows), "File Box", "Prompt Box", "Edit
// Box", "Confirmation Box" (Pop-Up Boxes).
int configureWindow(kit::Kit& kit, ConfigImage& image, WindowId window);
// The title and the optional fields of each.
ScreenOptions windowScreenOptions(WindowId window);

// The window form on the bytes of a window frame (the 196 bytes of a
// WindowSettings record, or the first 194 of the banner when the scroll
// size is not offered).
int editWindowSettings(kit::Kit& kit, std::span<std::uint8_t> settings,
                       const ScreenOptions& options);

// Pop-Up Boxes: "Pull-Down Menu Box".
int configureMenuBox(kit::Kit& kit, ConfigImage& image);
// The bar item "General".
int configureGeneral(kit::Kit& kit, ConfigImage& image);

// Banner: "Layout" and "Text".
int configureBannerLayout(kit::Kit& kit, ConfigImage& image);
int configureBannerText(kit::Kit& kit, ConfigImage& image);

// The actions of every menu item that opens a configuration screen, bound
// to kit and image ("Menus" is left as it comes in `actions`).
ScreenActions configurationScreens(kit::Kit& kit, ConfigImage& image, ScreenActions actions = {});

} // namespace confman
