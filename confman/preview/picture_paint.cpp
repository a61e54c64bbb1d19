/*
 * Turns a screen picture into the kit's screen cells, with colour or monochrome attributes, and
 * marks a rectangle by reversing its edge. markOutline works on the attributes already on the
 * screen, so the picture has to be painted first, with the same monochrome setting.
 */
#include "confman/preview/picture_paint.h"

#include "confman/kit/attributes.h"

namespace confman {

std::uint8_t cellAttribute(const ScreenCell& cell, bool monochrome) {
    const int bright = cell.fore & kit::PC_BRIGHT;
    if (!monochrome) {
        return kit::pcAttribute(cell.fore, cell.back);
    }
    // A background colour other than black becomes reverse video; the mask ignores the
    // background's fourth bit.
    if ((cell.back & 0x07) != kit::PC_BLACK) {
        return static_cast<std::uint8_t>(kit::MONO_REVERSE | bright);
    }
    return bright != 0 ? kit::MONO_BRIGHT : kit::MONO_NORMAL;
}

void paintPicture(kit::Screen& screen, const ScreenPicture& picture, bool monochrome) {
    for (int row = 0; row < SCREEN_ROWS; ++row) {
        for (int column = 0; column < SCREEN_COLUMNS; ++column) {
            const ScreenCell& cell = picture.at(row, column);
            screen.put(row, column, kit::Cell{cell.character, cellAttribute(cell, monochrome)});
        }
    }
    screen.surround = cellAttribute(picture.background, monochrome);
}

namespace {

std::uint8_t reversed(std::uint8_t attr, bool monochrome) {
    if (monochrome) {
        const bool isReverse = kit::pcBackground(attr) != kit::PC_BLACK;
        const int bright = attr & kit::PC_BRIGHT;
        return static_cast<std::uint8_t>((isReverse ? kit::MONO_NORMAL : kit::MONO_REVERSE) |
                                         bright);
    }
    // Swaps the colours; the old foreground loses its bright bit, so 15 on 1 becomes 1 on 7.
    return kit::pcAttribute(kit::pcBackground(attr), kit::pcForeground(attr) & 0x07);
}

} // namespace

void markOutline(kit::Screen& screen, const ScreenRect& rect, bool monochrome) {
    const int bottom = rect.row + rect.height - 1;
    const int right = rect.column + rect.width - 1;
    for (int row = rect.row; row <= bottom; ++row) {
        for (int column = rect.column; column <= right; ++column) {
            // One test per cell reverses a corner once; drawing the four sides in turn would
            // reverse it twice and undo the mark.
            const bool edge =
                row == rect.row || row == bottom || column == rect.column || column == right;
            if (edge) {
                kit::Cell cell = screen.at(row, column);
                cell.attr = reversed(cell.attr, monochrome);
                screen.put(row, column, cell);
            }
        }
    }
}

} // namespace confman
