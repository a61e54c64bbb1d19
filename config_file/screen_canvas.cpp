/*
 * Turns windows, fills and strings given in screen coordinates into cells of a ScreenPicture.
 * Clipping happens in two ways: fill first reduces its area with onScreen and then writes the
 * cells directly, while frames and text go cell by cell through put, which drops what lies
 * outside. drawWindow builds on both: it blanks the area, lays the frame over it and the labels
 * over the frame, then records the visible rectangle in the picture.
 */
#include "config_file/screen_canvas.h"

#include "config_file/config_record_layout.h"

#include <algorithm>

namespace confman::canvas {

namespace {

// The characters of a border: horizontal, vertical, and the four corners
// top left, top right, bottom right, bottom left (code page 437).
struct BorderCharacters {
    std::uint8_t horizontal, vertical, topLeft, topRight, bottomRight, bottomLeft;
};

constexpr BorderCharacters SINGLE{0xC4, 0xB3, 0xDA, 0xBF, 0xD9, 0xC0};
constexpr BorderCharacters DOUBLE{0xCD, 0xBA, 0xC9, 0xBB, 0xBC, 0xC8};
constexpr BorderCharacters SOLID{' ', ' ', ' ', ' ', ' ', ' '};

const BorderCharacters* borderCharacters(int borderType) {
    switch (borderType) {
    case BORDER_SINGLE:
        return &SINGLE;
    case BORDER_DOUBLE:
        return &DOUBLE;
    case BORDER_SOLID:
        return &SOLID;
    default: // none, or a value no screen offers: no border drawn
        return nullptr;
    }
}

// ScreenPicture::at does no range check, so this test is what keeps frames and text inside the
// cell array.
void put(ScreenPicture& picture, int row, int column, std::uint8_t character, Colors colors) {
    if (picture.contains(row, column)) {
        picture.at(row, column) = ScreenCell{character, colors.fore, colors.back};
    }
}

// Sizes in the file are words; sums of them are taken in a wider type.
long long endOf(int start, int size) {
    return static_cast<long long>(start) + size;
}

// The corners come last, so in a frame one row or one column thick a later corner replaces an
// earlier one: a one-row frame ends up with the two bottom corners.
void drawFrame(ScreenPicture& picture, const Area& a, const BorderCharacters& c, Colors colors) {
    const int bottom = a.row + a.height - 1;
    const int right = a.column + a.width - 1;
    for (int column = a.column + 1; column < right; ++column) {
        put(picture, a.row, column, c.horizontal, colors);
        put(picture, bottom, column, c.horizontal, colors);
    }
    for (int row = a.row + 1; row < bottom; ++row) {
        put(picture, row, a.column, c.vertical, colors);
        put(picture, row, right, c.vertical, colors);
    }
    put(picture, a.row, a.column, c.topLeft, colors);
    put(picture, a.row, right, c.topRight, colors);
    put(picture, bottom, right, c.bottomRight, colors);
    put(picture, bottom, a.column, c.bottomLeft, colors);
}

// The labels of one frame row: left, right, then centre, each cut to the
// columns between the corners.
void drawLabels(ScreenPicture& picture, const Area& a, int row, const std::string& left,
                const std::string& right, const std::string& centre, Colors colors) {
    // Later labels overwrite earlier ones where they meet. In a width of 80 the room is 78: a
    // right label of 10 characters starts 69 columns after the frame's first, and a centred one of
    // 9 gets (78 - 9) / 2 = 34 columns on its left and 35 on its right.
    const int room = a.width - 2;
    if (room <= 0) {
        return;
    }
    const auto length = [room](const std::string& text) {
        return static_cast<int>(std::min<std::size_t>(text.size(), static_cast<std::size_t>(room)));
    };
    write(picture, row, a.column + 1, left, colors, room);
    write(picture, row, a.column + 1 + room - length(right), right, colors, room);
    write(picture, row, a.column + 1 + (room - length(centre)) / 2, centre, colors, room);
}

} // namespace

Colors shown(std::uint8_t fore, std::uint8_t back) {
    return Colors{static_cast<std::uint8_t>(fore & 0x0F), static_cast<std::uint8_t>(back & 0x0F)};
}

ScreenRect onScreen(std::string name, Area area) {
    const long long top = std::max<long long>(area.row, 0);
    const long long left = std::max<long long>(area.column, 0);
    const long long bottom = std::min<long long>(endOf(area.row, area.height), SCREEN_ROWS);
    const long long right = std::min<long long>(endOf(area.column, area.width), SCREEN_COLUMNS);
    ScreenRect rect{std::move(name)};
    // An area with nothing visible keeps the zero rectangle. Otherwise row 20 with height 10 ends
    // at min(30, 25) = 25, which leaves 5 rows and sets cut.
    if (bottom > top && right > left) {
        rect.row = static_cast<int>(top);
        rect.column = static_cast<int>(left);
        rect.height = static_cast<int>(bottom - top);
        rect.width = static_cast<int>(right - left);
    }
    rect.cut = rect.height != area.height || rect.width != area.width;
    return rect;
}

void fill(ScreenPicture& picture, Area area, std::uint8_t character, Colors colors) {
    const ScreenRect rect = onScreen({}, area);
    for (int row = rect.row; row < rect.row + rect.height; ++row) {
        for (int column = rect.column; column < rect.column + rect.width; ++column) {
            picture.at(row, column) = ScreenCell{character, colors.fore, colors.back};
        }
    }
}

void write(ScreenPicture& picture, int row, int column, std::string_view text, Colors colors,
           int maxWidth) {
    // A negative maxWidth, which narrow windows produce, must become 0 before the conversion to an
    // unsigned size, or it would turn into a huge limit.
    const int count = static_cast<int>(
        std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::max(maxWidth, 0))));
    for (int i = 0; i < count; ++i) {
        const auto character = static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)]);
        put(picture, row, column + i, character == 0 ? ' ' : character, colors);
    }
}

ScreenRect drawWindow(ScreenPicture& picture, const Window& window, std::string name) {
    const Area& a = window.area;
    ScreenRect rect = onScreen(std::move(name), a);
    // Such a window gets no cells and no entry in the picture's rectangles; one of positive size
    // that lies wholly off the screen is still recorded, as an empty rectangle.
    if (a.height <= 0 || a.width <= 0) {
        return rect;
    }
    fill(picture, a, ' ', window.inside);
    const BorderCharacters* border = borderCharacters(window.borderType);
    if (border != nullptr) {
        drawFrame(picture, a, *border, window.border);
    }
    const Colors labelColors = border != nullptr ? window.border : window.inside;
    const auto& l = window.labels;
    drawLabels(picture, a, a.row, l[0], l[1], l[4], labelColors);
    // In a one-row window the bottom row is also the top row, so the bottom labels are left out
    // instead of overwriting the top ones.
    if (a.height > 1) {
        drawLabels(picture, a, a.row + a.height - 1, l[2], l[3], l[5], labelColors);
    }
    picture.addRect(rect);
    return rect;
}

} // namespace confman::canvas
