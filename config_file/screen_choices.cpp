/*
 * Pairs each name a configuration screen can show with the number stored for it, and wraps each
 * table in a constant ChoiceList for other files to use.
 */
#include "config_file/screen_choices.h"

#include <iterator>

namespace confman {

namespace {

// Position and number are independent: YELLOW stands eighth but stores 14, so reordering changes
// the stepping order and not the stored values.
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
    {SINGLE_BORDER_PICTURE, 1},
    {DOUBLE_BORDER_PICTURE, 2},
    {"SOLID", 3},
    {"NONE", 0},
};

constexpr ChoiceEntry ON_OFF[] = {{"ON", 1}, {"OFF", 0}};
constexpr ChoiceEntry MENU_MODES[] = {{"BOTH", 1}, {"DELIVERY ONLY", 0}};
constexpr ChoiceEntry INTERFACE_MODES[] = {{"DEVELOPMENT", 1}, {"DELIVERY", 2}, {"BOTH", 3}};

static_assert(std::size(FORE_COLORS) == 15 && std::size(BACK_COLORS) == 8);

} // namespace

// constinit makes the compiler reject run-time initialisation, so static initialisers in other
// files can already use these lists.
constinit const ChoiceList foreColorList{FORE_COLORS};
constinit const ChoiceList backColorList{BACK_COLORS};
constinit const ChoiceList borderTypeList{BORDER_TYPES};
constinit const ChoiceList onOffList{ON_OFF};
constinit const ChoiceList menuModeList{MENU_MODES};
constinit const ChoiceList interfaceModeList{INTERFACE_MODES};

} // namespace confman
