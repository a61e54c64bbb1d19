/*
 * Pairs the names of colours, border types and interface modes with their numeric codes and
 * translates either way. A caller passes one of the lists to a lookup, which scans it from the
 * front and gives nullopt when nothing matches.
 */
#include "tools/j6cfg/value_names.h"

namespace j6cfg {

namespace {

using confman::ChoiceEntry;

// Position is not the code: YELLOW stands at index 7 but has code 14, so lookups must search.
constexpr ChoiceEntry FORE_COLORS[] = {
    {"BLACK", 0},        {"BLUE", 1},          {"GREEN", 2},           {"CYAN", 3},
    {"RED", 4},          {"MAGENTA", 5},       {"BROWN", 6},           {"YELLOW", 14},
    {"WHITE", 7},        {"BRIGHT WHITE", 15}, {"BRIGHT BLUE", 9},     {"BRIGHT GREEN", 10},
    {"BRIGHT CYAN", 11}, {"BRIGHT RED", 12},   {"BRIGHT MAGENTA", 13},
};

constexpr ChoiceEntry BACK_COLORS[] = {
    {"BLACK", 0}, {"BLUE", 1},    {"GREEN", 2}, {"CYAN", 3},
    {"RED", 4},   {"MAGENTA", 5}, {"BROWN", 6}, {"WHITE", 7},
};

constexpr ChoiceEntry BORDER_TYPES[] = {
    {"NONE", 0},
    {"SINGLE", 1},
    {"DOUBLE", 2},
    {"SOLID", 3},
};

constexpr ChoiceEntry INTERFACE_MODES[] = {
    {"DEVELOPMENT", 1},
    {"DELIVERY", 2},
    {"BOTH", 3},
};

} // namespace

// constinit rules out run-time initialization, so the lists are ready before other files' dynamic
// initializers run.
constinit const confman::ChoiceList foreColorNames{FORE_COLORS};
constinit const confman::ChoiceList backColorNames{BACK_COLORS};
constinit const confman::ChoiceList borderTypeNames{BORDER_TYPES};
constinit const confman::ChoiceList interfaceModeNames{INTERFACE_MODES};

std::optional<std::string_view> nameOf(confman::ChoiceList list, int code) {
    for (const ChoiceEntry& entry : list) {
        if (entry.code == code) {
            return entry.name;
        }
    }
    return std::nullopt;
}

// Case counts: "YELLOW" gives 14 from foreColorNames, "Yellow" gives nothing.
std::optional<int> codeOf(confman::ChoiceList list, std::string_view name) {
    for (const ChoiceEntry& entry : list) {
        if (entry.name == name) {
            return entry.code;
        }
    }
    return std::nullopt;
}

} // namespace j6cfg
