// The hint of the screens: "Press F1 for Help, F10 to Accept". The standard
// form of every configuration screen carries it on its row 3; the banner
// text screen and the menu editor's "Edit", whose forms leave that row to
// other things, show it in a box of its own on row 24.
#pragma once

#include "confman/kit/attributes.h"
#include "confman/kit/border_set.h"
#include "confman/kit/kit.h"
#include "confman/kit/window.h"

namespace confman {

inline constexpr const char* HINT_TEXT = "Press F1 for Help, F10 to Accept";

// The hint box on row 24, columns 22-55, without a border, in attribute 5,
// the text from its first column; it saves what lies under it.
class HintLine {
  public:
    static constexpr kit::Rect FRAME{24, 22, 1, 34};

    explicit HintLine(kit::Kit& kit)
        : window_(kit, FRAME, kit::BORDER_NONE, kit::ATTR_HINT, kit::ATTR_HINT) {}

    void open() {
        window_.open();
        window_.print(0, 0, HINT_TEXT);
    }
    // Puts back what the box covered.
    void close() { window_.close(); }

  private:
    kit::Window window_;
};

} // namespace confman
