// Drawing on the 80 x 25 cells of a ScreenPicture: every primitive cuts what
// it draws to the screen, so a field value far off the screen draws nothing
// there and never reaches outside the cells.
#pragma once

#include "config_file/screen_model.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace confman::canvas {

struct Colors {
    std::uint8_t fore = COLOR_WHITE;
    std::uint8_t back = COLOR_BLACK;
};

// A stored colour pair as the screen shows it: each colour modulo 16.
Colors shown(std::uint8_t fore, std::uint8_t back);

// A rectangle in screen rows and columns, possibly off the screen.
struct Area {
    int row = 0;
    int column = 0;
    int height = 0;
    int width = 0;
};

// The part of area that lies on the screen, named; `cut` when that is less
// than the area.
ScreenRect onScreen(std::string name, Area area);

// Every cell of area: the character in the colours.
void fill(ScreenPicture& picture, Area area, std::uint8_t character, Colors colors);

// text (code page 437 bytes; a NUL shows as a blank) from (row, column),
// at most maxWidth characters.
void write(ScreenPicture& picture, int row, int column, std::string_view text, Colors colors,
           int maxWidth = SCREEN_COLUMNS);

// A window as the shell draws it: its outer ring of cells is the frame (the
// border's characters in the border colours; with no border, blanks in the
// window's colours), the rest is blank in the window's colours, and the six
// labels sit on the frame's top and bottom rows.
struct Window {
    Area area;
    Colors inside;
    Colors border;
    int borderType = 0;
    std::array<std::string, 6> labels; // top left, top right, bottom left, bottom right,
                                       // top center, bottom center
};

// Draws the window and returns its rectangle on the screen, named.
ScreenRect drawWindow(ScreenPicture& picture, const Window& window, std::string name);

} // namespace confman::canvas
