// The window kit: the screen model, the video mode with its attribute
// table, the cursor, key reading, the bell and timed waits, over a console
// (the terminal, or a headless one in tests).
//
// Drawing only changes the screen model; the console shows it whenever the
// kit waits (for a key or for time), so the terminal always matches the
// model when the user can act.
#pragma once

#include "confman/kit/attributes.h"
#include "confman/kit/console.h"
#include "confman/kit/screen.h"
#include "confman/kit/window.h"

#include <cstdint>
#include <deque>

namespace kit {

class Kit {
  public:
    // Starts in video mode 3 when the console has colour, else 7.
    explicit Kit(Console& console);
    Kit(const Kit&) = delete;
    Kit& operator=(const Kit&) = delete;

    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }

    int videoMode() const { return videoMode_; }
    void setVideoMode(int mode) { videoMode_ = mode; }
    // The PC attribute of a logical attribute in the current video mode.
    std::uint8_t attribute(int logical) const { return logicalAttribute(logical, videoMode_); }

    // Blanks the whole screen in a logical attribute.
    void clearScreen(int logical);
    // What a closed window that did not save the screen leaves behind.
    int backgroundAttribute() const { return backgroundAttribute_; }
    void setBackgroundAttribute(int logical) { backgroundAttribute_ = logical; }

    void showCursor() { screen_.cursor.visible = true; }
    void hideCursor() { screen_.cursor.visible = false; }
    void placeCursor(int row, int column) {
        screen_.cursor.row = row;
        screen_.cursor.column = column;
    }
    void setCursorShape(CursorShape shape) { screen_.cursor.shape = shape; }

    // Shows the screen, then waits for the next key (key_codes.h). Keys
    // typed while the kit waited for time come first, in the order typed.
    int readKey();
    void beep();
    // Shows the screen and lets hundredths of a second pass on the clock,
    // whatever keys come meanwhile (they are kept for readKey).
    void wait(int hundredths);
    // Makes the console show the screen model now.
    void present();

    // The kit's standard windows; the program moves them to where it wants them.
    Window& descriptionLine() {
        return descriptionLine_;
    }                                            // description of the highlighted menu item
    Window& promptLine() { return promptLine_; } // prompt of the current field
    Window& errorLine() { return errorLine_; }   // messages of a refused value
    Window& helpBox() { return helpBox_; }       // help of the current field

  private:
    static constexpr std::size_t TYPE_AHEAD_LIMIT = 64;

    Console& console_;
    Screen screen_;
    int videoMode_;
    int backgroundAttribute_ = ATTR_SCREEN;
    std::deque<int> typeAhead_;
    Window descriptionLine_;
    Window promptLine_;
    Window errorLine_;
    Window helpBox_;
};

} // namespace kit
