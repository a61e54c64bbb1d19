// The names under which the text form shows coded values: colours, border
// types and the interface mode. The menu records' prompt types and keys use
// confman's own lists (confman/config/menu_choices.h).
#pragma once

#include "confman/config/choice_list.h"

#include <optional>
#include <string_view>

namespace j6cfg {

// "BLACK" 0 ... "BRIGHT MAGENTA" 13, as the configuration screens offer
// foreground colours (dark grey, 8, is not offered).
extern const confman::ChoiceList foreColorNames;

// "BLACK" 0 ... "WHITE" 7: the background colours.
extern const confman::ChoiceList backColorNames;

// "NONE" 0, "SINGLE" 1, "DOUBLE" 2, "SOLID" 3.
extern const confman::ChoiceList borderTypeNames;

// "DEVELOPMENT" 1, "DELIVERY" 2, "BOTH" 3.
extern const confman::ChoiceList interfaceModeNames;

// The name of the first entry with this code; nothing when no entry has it
// (unlike confman::choiceName, an entry whose name is empty is found).
std::optional<std::string_view> nameOf(confman::ChoiceList list, int code);

// The code of the entry with exactly this name; nothing when there is none.
std::optional<int> codeOf(confman::ChoiceList list, std::string_view name);

} // namespace j6cfg
