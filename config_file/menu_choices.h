// The two choice lists of the menu records: prompt types and accelerator keys.
#pragma once

#include "config_file/choice_list.h"

namespace confman {

// "No prompt" 1, "Prompt Box" 2, "Edit Box" 6, "Confirm Box" 4, "File Box" 5,
// in the order F2 steps through them.
extern const ChoiceList promptTypeList;

// The 154 accelerator keys: no key (""), F1-F10, CTRL-F1-F10, ALT-F1-F10,
// ALT-A-Z, ALT-0-9, CTRL-A-Z without CTRL-M, A-Z, a-z, 0-9. Plain keys are
// their character codes, extended keys minus their scan codes, as the shell
// compares them (CTRL-F1-F10 are -84 to -93 and ALT-0 is 127).
extern const ChoiceList accelKeyList;

} // namespace confman
