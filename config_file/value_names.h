// The names under which the text form shows coded values. Colours, the
// interface mode and the menu records' prompt types and keys go by
// confman's own lists (config_file/screen_choices.h, menu_choices.h), so
// the text form names them as the screens do; the border types have words
// of the text form's own, in place of the screens' pictures of borders.
#pragma once

#include "config_file/choice_list.h"

#include <optional>
#include <string_view>

namespace j6cfg {

// "NONE" 0, "SINGLE" 1, "DOUBLE" 2, "SOLID" 3.
extern const confman::ChoiceList borderTypeNames;

// The name of the first entry with this code; nothing when no entry has it
// (unlike confman::choiceName, an entry whose name is empty is found).
std::optional<std::string_view> nameOf(confman::ChoiceList list, int code);

// The code of the entry with exactly this name; nothing when there is none.
std::optional<int> codeOf(confman::ChoiceList list, std::string_view name);

} // namespace j6cfg
