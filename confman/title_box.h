// The title box shown for two seconds at start.
#pragma once

#include "confman/kit/kit.h"

namespace confman {

inline constexpr const char* NOTICE_LINE = "Configuration editor for the J.6 shell";

// Opens the title box, lets two seconds pass on the clock (keys typed
// meanwhile are kept for the menu, as a PC's keyboard buffer keeps them),
// and closes it.
void showTitleBox(kit::Kit& kit);

} // namespace confman
