// The fields in which two configurations differ, by name.
#pragma once

#include "j6cfg/located_json.h"

#include <string>
#include <vector>

namespace j6cfg {

// One line for each field whose value differs between the text forms
// before and after: "displayWindow.foreColor: "BRIGHT WHITE" -> "YELLOW"";
// a menu or entry that only one of them has is one line
// ("menus[4]: only in the second ("Extra")"). Empty when they agree.
std::vector<std::string> diffConfigs(const Json& before, const Json& after);

} // namespace j6cfg
