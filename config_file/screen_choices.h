// The choice lists of the configuration screens: colours, border types and
// the switches of the General screen, in the order F2 steps through them.
#pragma once

#include "config_file/choice_list.h"

namespace confman {

// The 15 foreground colours: BLACK 0, BLUE 1, GREEN 2, CYAN 3, RED 4,
// MAGENTA 5, BROWN 6, YELLOW 14, WHITE 7, BRIGHT WHITE 15, BRIGHT BLUE 9,
// BRIGHT GREEN 10, BRIGHT CYAN 11, BRIGHT RED 12, BRIGHT MAGENTA 13. Dark
// grey (8) is not offered.
extern const ChoiceList foreColorList;

// The 8 background colours: BLACK 0 ... BROWN 6, WHITE 7.
extern const ChoiceList backColorList;

// A picture of a single-line border 1, of a double-line border 2, "SOLID"
// 3, "NONE" 0. The pictures are 11 code page 437 characters each.
extern const ChoiceList borderTypeList;
inline constexpr const char* SINGLE_BORDER_PICTURE =
    "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF"; // ┌─────────┐
inline constexpr const char* DOUBLE_BORDER_PICTURE =
    "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB"; // ╔═════════╗

// "ON" 1, "OFF" 0.
extern const ChoiceList onOffList;
// "BOTH" 1, "DELIVERY ONLY" 0: where the shell offers its pull-down menus.
extern const ChoiceList menuModeList;
// "DEVELOPMENT" 1, "DELIVERY" 2, "BOTH" 3.
extern const ChoiceList interfaceModeList;

} // namespace confman
