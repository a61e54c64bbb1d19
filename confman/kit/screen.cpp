/*
 * Keeps the cells in one vector, row after row, and sends reads and writes of single cells through
 * the bounds tests in at() and put(). The block operations clip their rectangle first and then
 * walk it in the same order, which is what lets restore() match a flat vector from save() to
 * screen positions.
 */
#include "confman/kit/screen.h"

#include "common/cp437.h"

#include <algorithm>

namespace kit {

Rect clipToScreen(const Rect& r) {
    const int top = std::max(r.row, 0);
    const int left = std::max(r.column, 0);
    // A negative height counts as zero. Row -2 with height 5 gives top 0 and bottom 3, so three
    // rows remain.
    const int bottom = std::min(r.row + std::max(r.height, 0), SCREEN_ROWS);
    const int right = std::min(r.column + std::max(r.width, 0), SCREEN_COLUMNS);
    if (bottom <= top || right <= left) {
        return Rect{top, left, 0, 0};
    }
    return Rect{top, left, bottom - top, right - left};
}

Screen::Screen() : cells_(SCREEN_ROWS * SCREEN_COLUMNS) {}

static bool onScreen(int row, int column) {
    return row >= 0 && row < SCREEN_ROWS && column >= 0 && column < SCREEN_COLUMNS;
}

Cell Screen::at(int row, int column) const {
    if (!onScreen(row, column)) {
        return Cell{};
    }
    return cells_[static_cast<std::size_t>(row * SCREEN_COLUMNS + column)];
}

void Screen::put(int row, int column, Cell cell) {
    if (onScreen(row, column)) {
        cells_[static_cast<std::size_t>(row * SCREEN_COLUMNS + column)] = cell;
    }
}

void Screen::fill(const Rect& area, Cell cell) {
    const Rect r = clipToScreen(area);
    for (int row = r.row; row < r.row + r.height; ++row) {
        for (int column = r.column; column < r.column + r.width; ++column) {
            put(row, column, cell);
        }
    }
}

void Screen::write(int row, int column, std::string_view text, std::uint8_t attr) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast keeps bytes above 127 in the range 128 to 255 where char is signed. Bytes left
        // of column 0 are dropped by put(), so a start at -2 shows the text from its third byte.
        put(row, column + static_cast<int>(i), Cell{static_cast<std::uint8_t>(text[i]), attr});
    }
}

std::vector<Cell> Screen::save(const Rect& area) const {
    const Rect r = clipToScreen(area);
    std::vector<Cell> saved;
    saved.reserve(static_cast<std::size_t>(r.height * r.width));
    for (int row = r.row; row < r.row + r.height; ++row) {
        for (int column = r.column; column < r.column + r.width; ++column) {
            saved.push_back(at(row, column));
        }
    }
    return saved;
}

void Screen::restore(const Rect& area, const std::vector<Cell>& cells) {
    const Rect r = clipToScreen(area);
    // Only the count is compared, so the caller must still pass the area given to save().
    if (cells.size() != static_cast<std::size_t>(r.height * r.width)) {
        return; // not taken from this area: restoring would misplace cells
    }
    std::size_t i = 0;
    for (int row = r.row; row < r.row + r.height; ++row) {
        for (int column = r.column; column < r.column + r.width; ++column) {
            put(row, column, cells[i++]);
        }
    }
}

std::string Screen::text(int row, int column, int width) const {
    std::string out;
    for (int c = column; c < column + width && c < SCREEN_COLUMNS; ++c) {
        cp437::appendUtf8(out, cp437::toUnicode(at(row, c).ch));
    }
    return out;
}

} // namespace kit
