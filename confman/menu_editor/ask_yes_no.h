// A one-key yes-or-no question in a box.
#pragma once

#include "confman/kit/kit.h"

#include <string_view>

namespace confman {

// Opens a box at (row, column), 3 rows high and the question's length + 5
// columns wide (at most 79), double border, attribute 2, saving what lies
// under it; writes the question with the cursor right after it, reads one
// key, closes the box and hides the cursor. True only for "y" or "Y"; any
// other key (Esc and Enter included) and an empty question give false.
bool askYesNo(kit::Kit& kit, int row, int column, std::string_view question);

} // namespace confman
