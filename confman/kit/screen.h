// The 80 x 25 screen model: the truth of what is on screen.
//
// Every drawing operation of the kit changes cells here; a console (the
// terminal, or a headless one in tests) then shows the model. A cell holds a
// code page 437 character byte and a PC text attribute byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

inline constexpr int SCREEN_ROWS = 25;
inline constexpr int SCREEN_COLUMNS = 80;

struct Cell {
    std::uint8_t ch = ' ';    // code page 437 byte
    std::uint8_t attr = 0x07; // PC attribute: background in bits 4-6, foreground in bits 0-3
    bool operator==(const Cell&) const = default;
};

// A rectangle of screen cells; rows and columns are 0-based.
struct Rect {
    int row = 0;
    int column = 0;
    int height = 0;
    int width = 0;
    bool operator==(const Rect&) const = default;
    bool empty() const { return height <= 0 || width <= 0; }
    bool contains(int r, int c) const {
        return r >= row && r < row + height && c >= column && c < column + width;
    }
};

// The part of r that lies on the screen (possibly empty).
Rect clipToScreen(const Rect& r);

// Insert mode shows a block, overwrite mode the normal underline.
enum class CursorShape { UNDERLINE, BLOCK };

struct CursorState {
    bool visible = false;
    int row = 0;
    int column = 0;
    CursorShape shape = CursorShape::UNDERLINE;
    bool operator==(const CursorState&) const = default;
};

class Screen {
  public:
    Screen();

    // The cell at (row, column); a position off the screen gives a blank.
    Cell at(int row, int column) const;

    // Drawing is clipped to the screen: a position off the screen is ignored.
    void put(int row, int column, Cell cell);
    void fill(const Rect& area, Cell cell);
    // Writes the bytes of text from (row, column) on one row, cut at the edge.
    void write(int row, int column, std::string_view text, std::uint8_t attr);

    // The cells of the on-screen part of area, row by row, for restore().
    std::vector<Cell> save(const Rect& area) const;
    // Puts back cells that save() took from the same area.
    void restore(const Rect& area, const std::vector<Cell>& cells);

    // The characters of a row (or of part of it) as UTF-8, for tests and messages.
    std::string text(int row, int column = 0, int width = SCREEN_COLUMNS) const;

    CursorState cursor;

    // What a terminal larger than the screen shows around it: blanks in this
    // attribute (the screen's background), so the screen does not stand in
    // the terminal's own colours.
    std::uint8_t surround = 0x07;
    // A line for the row under the screen, shown only by a terminal that has
    // that row: code page 437 bytes in one attribute, blank when empty.
    std::string below;
    std::uint8_t belowAttr = 0x07;

    bool operator==(const Screen&) const = default;

  private:
    std::vector<Cell> cells_;
};

} // namespace kit
