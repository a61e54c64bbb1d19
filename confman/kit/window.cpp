/*
 * Draws a bordered text area into the kit's screen model and takes it away again. open() can keep
 * the cells underneath before it draws, and close() puts them back or fills the area with the
 * background. Printing takes positions relative to textArea() and does nothing while the window is
 * closed. Overlapping windows that save their cells must close in reverse order of opening,
 * because each one writes back what it found.
 */
#include "confman/kit/window.h"

#include "confman/kit/kit.h"
#include "confman/kit/text_wrap.h"

#include <algorithm>

namespace kit {

Window::Window(Kit& kit, Rect frame, BorderSet border, int attr, int borderAttr)
    : kit_(kit), frame_(frame), border_(border), attr_(attr), borderAttr_(borderAttr) {}

// A negative margin_ means none was chosen: a bordered window then gets one blank column on each
// side, a borderless one none.
int Window::margin() const {
    if (margin_ >= 0) {
        return margin_;
    }
    return border_.none() ? 0 : 1;
}

Rect Window::inside() const {
    if (border_.none()) {
        return frame_;
    }
    return Rect{frame_.row + 1, frame_.column + 1, frame_.height - 2, frame_.width - 2};
}

// The margin narrows the columns only, not the rows. A bordered 10 x 40 frame at (5, 10) has its
// inside at (6, 11), 8 x 38; with margin 1 the text area starts at column 12 and is 36 wide.
Rect Window::textArea() const {
    Rect r = inside();
    r.column += margin();
    r.width -= 2 * margin();
    return r;
}

int Window::rows() const {
    // A frame too small for its border gives a negative height, so it is raised to 0 for callers
    // that count rows.
    return std::max(textArea().height, 0);
}
int Window::columns() const {
    return std::max(textArea().width, 0);
}

bool Window::open() {
    if (open_) {
        return false;
    }
    // close() works on this copy, so it treats the same cells even if frame_ differs by then.
    savedArea_ = frame_;
    if (savesUnder_) {
        saved_ = kit_.screen().save(savedArea_);
    }
    // Must be set before clear(), which ignores a window that is not open.
    open_ = true;
    drawBorder();
    clear();
    return true;
}

bool Window::close() {
    if (!open_) {
        return false;
    }
    if (savesUnder_) {
        kit_.screen().restore(savedArea_, saved_);
        saved_.clear();
    } else {
        kit_.screen().fill(savedArea_, Cell{' ', kit_.attribute(kit_.backgroundAttribute())});
    }
    open_ = false;
    return true;
}

void Window::drawBorder() {
    // Two corners need two rows and two columns. This test also keeps the title's room below from
    // going negative before its conversion to an unsigned size.
    if (border_.none() || frame_.height < 2 || frame_.width < 2) {
        return;
    }
    Screen& screen = kit_.screen();
    const std::uint8_t a = kit_.attribute(borderAttr_);
    const int top = frame_.row;
    const int bottom = frame_.row + frame_.height - 1;
    const int left = frame_.column;
    const int right = frame_.column + frame_.width - 1;
    for (int c = left + 1; c < right; ++c) {
        screen.put(top, c, Cell{border_[BorderSet::HORIZONTAL], a});
        screen.put(bottom, c, Cell{border_[BorderSet::HORIZONTAL], a});
    }
    for (int r = top + 1; r < bottom; ++r) {
        screen.put(r, left, Cell{border_[BorderSet::VERTICAL], a});
        screen.put(r, right, Cell{border_[BorderSet::VERTICAL], a});
    }
    screen.put(top, left, Cell{border_[BorderSet::TOP_LEFT], a});
    screen.put(top, right, Cell{border_[BorderSet::TOP_RIGHT], a});
    screen.put(bottom, right, Cell{border_[BorderSet::BOTTOM_RIGHT], a});
    screen.put(bottom, left, Cell{border_[BorderSet::BOTTOM_LEFT], a});
    // The title sits in the top border right after the corner, never over the other corner.
    const std::size_t room = static_cast<std::size_t>(frame_.width - 2);
    screen.write(top, left + 1, std::string_view(title_).substr(0, room), a);
}

void Window::clear() {
    if (open_) {
        kit_.screen().fill(inside(), Cell{' ', kit_.attribute(attr_)});
    }
}

void Window::print(int row, int column, std::string_view text) {
    print(row, column, text, attr_);
}

void Window::print(int row, int column, std::string_view text, int logicalAttr) {
    const Rect area = textArea();
    if (!open_ || row < 0 || row >= area.height || column >= area.width) {
        return;
    }
    // Text starting left of the area loses its hidden bytes: "abcdef" at column -3 prints "def" at
    // column 0.
    if (column < 0) {
        const std::size_t skip = static_cast<std::size_t>(-column);
        text.remove_prefix(std::min(skip, text.size()));
        column = 0;
    }
    text = text.substr(0, static_cast<std::size_t>(area.width - column));
    kit_.screen().write(area.row + row, area.column + column, text, kit_.attribute(logicalAttr));
}

void Window::printCentred(int row, std::string_view text, int logicalAttr) {
    const int width = columns();
    // The cap keeps the conversion to int in range. Ten bytes in 36 columns start at column 13;
    // text wider than the area starts at 0 and print() cuts its end.
    const int length = static_cast<int>(std::min<std::size_t>(text.size(), 1000));
    print(row, std::max((width - length) / 2, 0), text, logicalAttr);
}

int Window::printWrapped(std::string_view text) {
    const std::vector<std::string> lines = wrapText(text, columns());
    // Lines that do not fit below are dropped, and the result counts only those printed.
    const int shown = std::min(static_cast<int>(lines.size()), rows());
    for (int i = 0; i < shown; ++i) {
        print(i, 0, lines[static_cast<std::size_t>(i)]);
    }
    return shown;
}

void Window::placeCursor(int row, int column) {
    const Rect area = textArea();
    kit_.placeCursor(area.row + row, area.column + column);
}

} // namespace kit
