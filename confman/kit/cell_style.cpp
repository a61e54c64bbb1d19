#include "confman/kit/cell_style.h"

#include "confman/kit/attributes.h"

#include <array>

namespace kit {

int ansiColour(int pcColour) {
    // PC order is black, blue, green, cyan, red, magenta, brown, white.
    static constexpr std::array<int, 8> BASE_COLOURS = {0, 4, 2, 6, 1, 5, 3, 7};
    return BASE_COLOURS[static_cast<std::size_t>(pcColour & 0x07)] +
           ((pcColour & PC_BRIGHT) ? 8 : 0);
}

// A monochrome adapter knows only a few looks; the rest of the byte's
// values fall into them the way the adapter shows them.
static CellStyle monoStyle(std::uint8_t pcAttr) {
    CellStyle style;
    const int fg = pcForeground(pcAttr) & 0x07;
    const int bg = pcBackground(pcAttr);
    style.bold = (pcForeground(pcAttr) & PC_BRIGHT) != 0;
    if (bg == PC_WHITE && fg == PC_BLACK) {
        style.reverse = true;
    } else if (bg == PC_BLACK && fg == PC_BLACK) {
        style.invisible = true;
    } else if (bg == PC_BLACK && fg == PC_BLUE) {
        style.underline = true;
    }
    return style;
}

CellStyle cellStyle(std::uint8_t pcAttr, Rendering rendering) {
    if (rendering == Rendering::MONO) {
        return monoStyle(pcAttr);
    }
    CellStyle style;
    const int fg = pcForeground(pcAttr);
    style.background = ansiColour(pcBackground(pcAttr));
    if (rendering == Rendering::COLOUR16) {
        style.foreground = ansiColour(fg);
    } else {
        style.foreground = ansiColour(fg & 0x07);
        style.bold = (fg & PC_BRIGHT) != 0;
    }
    return style;
}

} // namespace kit
