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
#include "confman/kit/form_keys.h"
#include "confman/kit/screen.h"
#include "confman/kit/window.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace kit {

class Field;
class Kit;

// A key that every bar menu and pull-down answers the same way, whichever
// menu is up (the program installs them): the handler runs and the menu
// goes on as it was.
using MenuKeyHandler = std::function<void(Kit&)>;
using MenuKeyTable = std::vector<std::pair<int, MenuKeyHandler>>;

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

    // Blanks the whole screen in a logical attribute, and what a larger
    // terminal shows around it.
    void clearScreen(int logical);
    // What a closed window that did not save the screen leaves behind; a
    // larger terminal shows it around the screen too.
    int backgroundAttribute() const { return backgroundAttribute_; }
    void setBackgroundAttribute(int logical);

    // True when the terminal has a row under the screen (Screen::below).
    bool hasRowBelow() const { return console_.rows() > SCREEN_ROWS; }

    void showCursor() { screen_.cursor.visible = true; }
    void hideCursor() { screen_.cursor.visible = false; }
    void placeCursor(int row, int column) {
        screen_.cursor.row = row;
        screen_.cursor.column = column;
    }
    void setCursorShape(CursorShape shape) { screen_.cursor.shape = shape; }

    // Shows the screen, then waits for the next key (key_codes.h). Keys
    // typed while the kit waited for time come first, in the order typed.
    // Once the console has stopped (the terminal is gone) every read gives
    // Esc at once, so that each loop waiting for a way out finds one, and
    // consoleStopped() is true.
    int readKey();
    bool consoleStopped() const { return console_.stopped(); }
    void beep();
    // Shows the screen and lets hundredths of a second pass on the clock,
    // whatever keys come meanwhile (they are kept for readKey).
    void wait(int hundredths);
    // Makes the console show the screen model now.
    void present();

    // The kit's standard windows, where the program's screens have them:
    // the description of the highlighted menu item (row 24, columns 1-78,
    // attribute 2), the prompt of the current field (row 23, columns 1-77,
    // attribute 36), the messages of a refused value (row 22, columns 1-77,
    // attribute 6) and the help of the current field (rows 13-21, columns
    // 1-78, single-line border, attribute 5). Each saves what lies under it.
    Window& descriptionLine() { return descriptionLine_; }
    Window& promptLine() { return promptLine_; }
    Window& errorLine() { return errorLine_; }
    Window& helpBox() { return helpBox_; }

    // Opens the error line (when it is not open) and shows message on it.
    void showError(std::string_view message);
    // Takes the error line down, if it is up.
    void hideError();
    // Opens the prompt line (when it is not open) and shows text at its start.
    void showPrompt(std::string_view text);
    void hidePrompt();

    // ---- Menus (bar_menu.h)

    const MenuKeyTable& menuKeys() const { return menuKeys_; }
    void setMenuKeys(MenuKeyTable keys) { menuKeys_ = std::move(keys); }
    // The handler of key in the menu key table, or nullptr.
    const MenuKeyHandler* menuKeyHandler(int key) const;

    // ---- Forms (form.h)

    // What every form does with each key; starts empty (every key is the
    // kit's own) until the program installs its table.
    const FormKeyTable& formKeys() const { return formKeys_; }
    void setFormKeys(FormKeyTable keys) { formKeys_ = std::move(keys); }
    // Typing inserts (true) or overwrites (false, the start); Ins switches.
    bool insertMode() const { return insertMode_; }
    void setInsertMode(bool insert) { insertMode_ = insert; }
    // The field being edited, while a form edits one; else nothing.
    Field* currentField() const { return currentField_; }
    void setCurrentField(Field* field) { currentField_ = field; }

    // Why the last field edit ended (form_keys.h), or a field key handler's
    // result. Whoever acts on it sets it back to 0.
    int formStopCode = 0;
    // The field at which runForm (re)starts the kit; runForm keeps it up to
    // date, a field key handler may move it.
    int currentFieldIndex = 0;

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
    FormKeyTable formKeys_;
    MenuKeyTable menuKeys_;
    bool insertMode_ = false;
    Field* currentField_ = nullptr;
};

} // namespace kit
