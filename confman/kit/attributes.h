// PC text attributes, the program's video mode, and the logical attribute
// table through which the program asks for every colour it draws in.
//
// A PC attribute byte holds the foreground colour in bits 0-3 (bit 3 makes
// it bright) and the background colour in bits 4-6. The logical table gives
// each number a colour rendering and a monochrome one; the video mode picks
// the column.
#pragma once

#include <cstdint>

namespace kit {

// PC colour numbers.
enum PcColour : std::uint8_t {
    PC_BLACK = 0,
    PC_BLUE = 1,
    PC_GREEN = 2,
    PC_CYAN = 3,
    PC_RED = 4,
    PC_MAGENTA = 5,
    PC_BROWN = 6,
    PC_WHITE = 7,
    PC_BRIGHT = 8, // added to a foreground: 9 bright blue ... 14 yellow, 15 bright white
};

constexpr std::uint8_t pcAttribute(int foreground, int background) {
    return static_cast<std::uint8_t>(((background & 0x07) << 4) | (foreground & 0x0F));
}
constexpr int pcForeground(std::uint8_t attr) {
    return attr & 0x0F;
}
constexpr int pcBackground(std::uint8_t attr) {
    return (attr >> 4) & 0x07;
}

// The attributes a monochrome adapter knows.
inline constexpr std::uint8_t MONO_NORMAL = 0x07;
inline constexpr std::uint8_t MONO_BRIGHT = 0x0F;
inline constexpr std::uint8_t MONO_REVERSE = 0x70;
inline constexpr std::uint8_t MONO_UNDERLINE = 0x01;

// Video modes: 3 is 80 x 25 colour text, 2 the same without colour, 7 the
// monochrome adapter's text mode.
inline constexpr int VIDEO_MODE_BW80 = 2;
inline constexpr int VIDEO_MODE_COLOUR80 = 3;
inline constexpr int VIDEO_MODE_MONO = 7;

// Modes 0, 2 and 7 take the monochrome column of the attribute table.
constexpr bool isMonochromeMode(int mode) {
    return mode == 0 || mode == 2 || mode == 7;
}

// The logical attribute numbers the program draws with.
inline constexpr int ATTR_SCREEN = 0;         // white on black / normal
inline constexpr int ATTR_MENU_SCREEN = 1;    // white on blue / normal
inline constexpr int ATTR_BAR = 2;            // blue on white / reverse
inline constexpr int ATTR_FORM = 3;           // bright white on blue / bright
inline constexpr int ATTR_HINT = 5;           // blue on white / bright
inline constexpr int ATTR_ERROR = 6;          // red on black / reverse
inline constexpr int ATTR_MENU_ITEM = 8;      // cyan on blue / bright
inline constexpr int ATTR_MENU_HIGHLIGHT = 9; // black on cyan / reverse
inline constexpr int ATTR_COMPANY = 17;       // bright magenta on blue / reverse
inline constexpr int ATTR_BAR_HIGHLIGHT = 35; // white on red / normal
inline constexpr int ATTR_HEADING = 36;       // yellow on blue / bright

// The PC attribute of a logical attribute in the column that mode selects.
// A number the table does not hold renders as white on black (normal).
std::uint8_t logicalAttribute(int logical, int mode);

} // namespace kit
