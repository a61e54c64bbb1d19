// The shell's screen of the configuration (config_file/screen_model.h) on
// the kit's screen: each cell's character and colours as a PC attribute.
#pragma once

#include "config_file/screen_model.h"
#include "confman/kit/screen.h"

#include <cstdint>

namespace confman {

// The PC attribute of a cell: its colours, or on a monochrome screen the
// monochrome forms (a background other than black as reverse, a bright
// foreground as bright).
std::uint8_t cellAttribute(const ScreenCell& cell, bool monochrome);

// Copies every cell of picture onto screen, and its background to what a
// larger terminal shows around the screen.
void paintPicture(kit::Screen& screen, const ScreenPicture& picture, bool monochrome);

// Marks the outline of rect on screen: each of its edge cells in reverse
// (colours swapped; reverse and normal exchanged on a monochrome screen).
void markOutline(kit::Screen& screen, const ScreenRect& rect, bool monochrome);

} // namespace confman
