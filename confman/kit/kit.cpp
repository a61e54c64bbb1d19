/*
 * Keeps the screen model and hands it to the console before it waits for a key or for time. wait
 * and readKey share typeAhead_: keys that arrive during a timed wait are queued there, and readKey
 * empties that queue before it asks the console.
 */
#include "confman/kit/kit.h"

#include "confman/kit/border_set.h"
#include "confman/kit/key_codes.h"

namespace kit {

namespace {

// Shows text at the start of a one-row window, opening it when it is not
// open yet.
void showOnLine(Window& line, std::string_view text) {
    line.open(); // nothing when it is open
    line.clear();
    line.print(0, 0, text);
}

} // namespace

Kit::Kit(Console& console)
    : console_(console), videoMode_(console.hasColour() ? VIDEO_MODE_COLOUR80 : VIDEO_MODE_MONO),
      descriptionLine_(*this, Rect{24, 1, 1, 78}, BORDER_NONE, ATTR_BAR, ATTR_BAR),
      promptLine_(*this, Rect{23, 1, 1, 77}, BORDER_NONE, ATTR_HEADING, ATTR_HEADING),
      // The error line takes the row above the field prompt line.
      errorLine_(*this, Rect{22, 1, 1, 77}, BORDER_NONE, ATTR_ERROR, ATTR_ERROR),
      helpBox_(*this, Rect{13, 1, 9, 78}, BORDER_SINGLE, ATTR_HINT, ATTR_HINT) {}

void Kit::clearScreen(int logical) {
    screen_.fill(Rect{0, 0, SCREEN_ROWS, SCREEN_COLUMNS}, Cell{' ', attribute(logical)});
    screen_.surround = attribute(logical);
}

void Kit::setBackgroundAttribute(int logical) {
    backgroundAttribute_ = logical;
    screen_.surround = attribute(logical);
}

const MenuKeyHandler* Kit::menuKeyHandler(int key) const {
    // The first entry with a handler wins; an entry whose handler is empty is passed over. The
    // pointer leads into menuKeys_, so it must not be kept across setMenuKeys.
    for (const auto& [bound, handler] : menuKeys_) {
        if (bound == key && handler) {
            return &handler;
        }
    }
    return nullptr;
}

void Kit::present() {
    console_.present(screen_, isMonochromeMode(videoMode_));
}

int Kit::readKey() {
    present();
    if (!typeAhead_.empty()) {
        const int key = typeAhead_.front();
        typeAhead_.pop_front();
        return key;
    }
    while (!console_.stopped()) {
        // A read can come back empty because the console stopped, so stopped() is tested again
        // before another try.
        if (const auto key = console_.readKey(WAIT_FOREVER)) {
            return *key;
        }
    }
    return key::ESC;
}

void Kit::showError(std::string_view message) {
    showOnLine(errorLine_, message);
}

void Kit::hideError() {
    errorLine_.close();
}

void Kit::showPrompt(std::string_view text) {
    showOnLine(promptLine_, text);
}

void Kit::hidePrompt() {
    promptLine_.close();
}

void Kit::beep() {
    console_.beep();
}

void Kit::wait(int hundredths) {
    present();
    // The deadline is fixed once, so keys neither stretch nor cut the wait: in wait(50), a key
    // after 200 ms leaves 300 ms for the next read.
    const Clock::time_point deadline = console_.now() + std::chrono::milliseconds(10 * hundredths);
    while (true) {
        const Clock::time_point now = console_.now();
        if (now >= deadline) {
            return;
        }
        // Rounded up, since 0.4 ms cut to 0 would poll without pause until the deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        if (const auto key = console_.readKey(static_cast<int>(left.count()))) {
            if (typeAhead_.size() < TYPE_AHEAD_LIMIT) {
                typeAhead_.push_back(*key);
            }
        } else if (console_.stopped()) {
            return; // no clock to wait on without spinning
        }
    }
}

} // namespace kit
