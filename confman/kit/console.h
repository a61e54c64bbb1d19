// What the kit needs of a terminal: show the screen model, give keys, beep,
// tell the time. The terminal adapter is one console; the headless console
// of the tests is another.
#pragma once

#include "confman/kit/screen.h"

#include <chrono>
#include <optional>

namespace kit {

using Clock = std::chrono::steady_clock;

inline constexpr int WAIT_FOREVER = -1;

class Console {
  public:
    virtual ~Console() = default;

    // True when the terminal can show colours (else the kit runs in video mode 7).
    virtual bool hasColour() const = 0;

    // Makes the terminal show screen, including its cursor. monochrome selects
    // the attribute-only rendering of video modes 0, 2 and 7.
    virtual void present(const Screen& screen, bool monochrome) = 0;

    // The next key as a kit key code (key_codes.h), waiting at most timeoutMs
    // milliseconds (WAIT_FOREVER: as long as it takes); nothing when none came.
    virtual std::optional<int> readKey(int timeoutMs) = 0;

    virtual void beep() = 0;

    // The rows the terminal has: more than SCREEN_ROWS leaves room for
    // Screen::below.
    virtual int rows() const { return SCREEN_ROWS; }

    virtual Clock::time_point now() = 0;

    // True once the console can give no more keys (the terminal was given
    // back): its key reads then return nothing at once.
    virtual bool stopped() const { return false; }
};

} // namespace kit
