/*
 * Translates between codes and names by scanning a choice list from the front, so the first match
 * wins when a code or name occurs twice.
 */
#include "config_file/value_names.h"

namespace j6cfg {

namespace {

using confman::ChoiceEntry;

constexpr ChoiceEntry BORDER_TYPES[] = {
    {"NONE", 0},
    {"SINGLE", 1},
    {"DOUBLE", 2},
    {"SOLID", 3},
};

} // namespace

// Initialized at compile time, so the static initializers of other files can already use it.
constinit const confman::ChoiceList borderTypeNames{BORDER_TYPES};

std::optional<std::string_view> nameOf(confman::ChoiceList list, int code) {
    for (const ChoiceEntry& entry : list) {
        if (entry.code == code) {
            return entry.name;
        }
    }
    return std::nullopt;
}

std::optional<int> codeOf(confman::ChoiceList list, std::string_view name) {
    for (const ChoiceEntry& entry : list) {
        if (entry.name == name) {
            return entry.code;
        }
    }
    return std::nullopt;
}

} // namespace j6cfg
