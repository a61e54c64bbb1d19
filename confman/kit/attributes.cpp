/*
 * Turns a logical attribute number into the PC attribute byte to draw with, by searching a fixed
 * table and taking the colour or monochrome column as the video mode asks.
 */
#include "confman/kit/attributes.h"

#include <array>

namespace kit {
namespace {

struct LogicalEntry {
    int logical;
    std::uint8_t colour;
    std::uint8_t mono;
};

// The numbers have gaps (3 is followed by 5, 17 by 35), so rows are found by number, not by index.
// ATTR_HEADING, for one, is 8 + 6 = 14 on blue 1, which packs to 0x1E.
constexpr std::array<LogicalEntry, 11> LOGICAL_TABLE = {{
    {ATTR_SCREEN, pcAttribute(PC_WHITE, PC_BLACK), MONO_NORMAL},
    {ATTR_MENU_SCREEN, pcAttribute(PC_WHITE, PC_BLUE), MONO_NORMAL},
    {ATTR_BAR, pcAttribute(PC_BLUE, PC_WHITE), MONO_REVERSE},
    {ATTR_FORM, pcAttribute(PC_BRIGHT + PC_WHITE, PC_BLUE), MONO_BRIGHT},
    {ATTR_HINT, pcAttribute(PC_BLUE, PC_WHITE), MONO_BRIGHT},
    {ATTR_ERROR, pcAttribute(PC_RED, PC_BLACK), MONO_REVERSE},
    {ATTR_MENU_ITEM, pcAttribute(PC_CYAN, PC_BLUE), MONO_BRIGHT},
    {ATTR_MENU_HIGHLIGHT, pcAttribute(PC_BLACK, PC_CYAN), MONO_REVERSE},
    {ATTR_COMPANY, pcAttribute(PC_BRIGHT + PC_MAGENTA, PC_BLUE), MONO_REVERSE},
    {ATTR_BAR_HIGHLIGHT, pcAttribute(PC_WHITE, PC_RED), MONO_NORMAL},
    {ATTR_HEADING, pcAttribute(PC_BRIGHT + PC_BROWN, PC_BLUE), MONO_BRIGHT},
}};

} // namespace

std::uint8_t logicalAttribute(int logical, int mode) {
    for (const LogicalEntry& entry : LOGICAL_TABLE) {
        if (entry.logical == logical) {
            return isMonochromeMode(mode) ? entry.mono : entry.colour;
        }
    }
    // An unknown number still gets a readable attribute: both columns come to 0x07 here.
    return isMonochromeMode(mode) ? MONO_NORMAL : pcAttribute(PC_WHITE, PC_BLACK);
}

} // namespace kit
