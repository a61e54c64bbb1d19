// How a PC attribute is shown on a terminal.
//
// Kept apart from the terminal adapter so the rules can be checked without
// a terminal: the adapter only turns a CellStyle into its library's terms.
#pragma once

#include <cstdint>

namespace kit {

enum class Rendering {
    COLOUR16, // the terminal has 16 colours or more: bright colours are colours 8-15
    COLOUR8,  // 8 colours: a bright foreground is the base colour in bold
    MONO,     // no colour: normal, bright (bold), reverse, underline, invisible
};

// ANSI colour numbers (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta,
// 6 cyan, 7 white; 8-15 their bright forms).
struct CellStyle {
    int foreground = -1; // -1: the terminal's own (monochrome rendering)
    int background = -1;
    bool bold = false;
    bool reverse = false;
    bool underline = false;
    bool invisible = false;
    bool operator==(const CellStyle&) const = default;
};

// The ANSI colour of PC colour c (0-15).
int ansiColour(int pcColour);

CellStyle cellStyle(std::uint8_t pcAttr, Rendering rendering);

} // namespace kit
