#include "confman/kit/kit.h"

#include "confman/kit/border_set.h"

namespace kit {

Kit::Kit(Console& console)
    : console_(console), videoMode_(console.hasColour() ? VIDEO_MODE_COLOUR80 : VIDEO_MODE_MONO),
      descriptionLine_(*this, Rect{24, 0, 1, 80}, BORDER_NONE, ATTR_BAR, ATTR_BAR),
      promptLine_(*this, Rect{23, 0, 1, 80}, BORDER_NONE, ATTR_HEADING, ATTR_HEADING),
      errorLine_(*this, Rect{22, 0, 1, 80}, BORDER_NONE, ATTR_ERROR, ATTR_ERROR),
      helpBox_(*this, Rect{13, 1, 9, 78}, BORDER_SINGLE, ATTR_HINT, ATTR_HINT) {}

void Kit::clearScreen(int logical) {
    screen_.fill(Rect{0, 0, SCREEN_ROWS, SCREEN_COLUMNS}, Cell{' ', attribute(logical)});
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
    while (true) {
        if (const auto key = console_.readKey(WAIT_FOREVER)) {
            return *key;
        }
    }
}

void Kit::beep() {
    console_.beep();
}

void Kit::wait(int hundredths) {
    present();
    const Clock::time_point deadline = console_.now() + std::chrono::milliseconds(10 * hundredths);
    while (true) {
        const Clock::time_point now = console_.now();
        if (now >= deadline) {
            return;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        if (const auto key = console_.readKey(static_cast<int>(left.count()))) {
            if (typeAhead_.size() < TYPE_AHEAD_LIMIT) {
                typeAhead_.push_back(*key);
            }
        }
    }
}

} // namespace kit
