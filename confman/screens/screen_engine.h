// The one engine of the configuration screens: a ScreenLayout run on the
// standard form against the bytes of a record.
#pragma once

#include "confman/kit/kit.h"
#include "confman/screens/screen_table.h"

#include <cstdint>
#include <span>

namespace confman {

// Runs one screen: puts the title (row 1) and the hint line (row 3) on the
// standard form, which saves the screen under it, fills every offered field
// from record, lets the user edit until F10 or Esc, and on accept copies
// every offered field back into record. A choice field that still shows
// the empty text of a stored code its list lacks keeps that code. Enter on
// the last field goes on at the first. Returns kit::STAY_IN_MENU.
int runScreen(kit::Kit& kit, std::span<std::uint8_t> record, const ScreenLayout& layout,
              const ScreenOptions& options);

} // namespace confman
