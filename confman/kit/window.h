// Windows on the screen model: a frame with an optional border and title,
// a text attribute and a border attribute, and the screen it covers saved
// when it opens so that closing it puts back exactly what lay under it.
//
// Attributes are logical attribute numbers (attributes.h); they are turned
// into PC attributes when the window draws. Positions given to print and
// placeCursor are inside the window: inside its border and its side margins
// (one column each side for a bordered window, none for a window without a
// border, unless set otherwise).
#pragma once

#include "confman/kit/border_set.h"
#include "confman/kit/screen.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kit {

class Kit;

class Window {
  public:
    Window(Kit& kit, Rect frame, BorderSet border, int attr, int borderAttr);

    // Settings take effect at the next open().
    void setFrame(Rect frame) { frame_ = frame; }
    void setBorder(BorderSet border) { border_ = border; }
    void setAttributes(int attr, int borderAttr) {
        attr_ = attr;
        borderAttr_ = borderAttr;
    }
    void setTitle(std::string title) { title_ = std::move(title); }
    // Blank columns kept on each side inside the border; -1: the default.
    void setMargin(int columns) { margin_ = columns; }
    // A window that does not save leaves the kit's background attribute behind.
    void setSavesUnder(bool saves) { savesUnder_ = saves; }

    Rect frame() const { return frame_; }
    int attr() const { return attr_; }
    bool isOpen() const { return open_; }

    // Saves what lies under the frame, draws the border and title and clears
    // the inside. False, changing nothing, when the window is already open.
    bool open();
    // Puts back what lay under the window. False when it was not open.
    bool close();

    // Size of the text area (inside border and margins).
    int rows() const;
    int columns() const;

    // Fills the inside of the border, margins included, with the window attribute.
    void clear();
    // Writes text at (row, column) of the text area, cut at its edge; nothing
    // when the window is closed or the row lies outside.
    void print(int row, int column, std::string_view text);
    void print(int row, int column, std::string_view text, int logicalAttr);
    // Writes text centred on a row of the text area.
    void printCentred(int row, std::string_view text, int logicalAttr);
    // Writes text from row 0, column 0, wrapped at word boundaries inside the
    // text area; lines beyond the last row are dropped. Returns the rows written.
    int printWrapped(std::string_view text);
    // Places the kit's cursor at (row, column) of the text area.
    void placeCursor(int row, int column);

  private:
    Rect inside() const;   // inside the border
    Rect textArea() const; // inside border and margins
    int margin() const;
    void drawBorder();

    Kit& kit_;
    Rect frame_;
    BorderSet border_;
    int attr_;
    int borderAttr_;
    std::string title_;
    int margin_ = -1;
    bool savesUnder_ = true;
    bool open_ = false;
    Rect savedArea_;
    std::vector<Cell> saved_;
};

} // namespace kit
