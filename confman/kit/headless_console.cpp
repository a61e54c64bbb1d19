/*
 * Plays a script against the kit from one queue: the builder calls append steps and readKey takes
 * them from the front. present keeps a copy of the screen for the checks to look at. Time is a
 * counter that moves only when a timed read finds no key.
 */
#include "confman/kit/headless_console.h"

#include <cstdio>
#include <cstdlib>

namespace kit {

HeadlessConsole::HeadlessConsole(bool colour, int rows) : colour_(colour), rows_(rows) {}

HeadlessConsole& HeadlessConsole::press(int key) {
    steps_.push_back(Step{Step::KEY, key, {}});
    return *this;
}

HeadlessConsole& HeadlessConsole::type(std::string_view text) {
    for (const char c : text) {
        // Without the cast, a signed char would turn bytes from 128 up into extended keys: 0xC4
        // would arrive as -60, which is F2.
        press(static_cast<unsigned char>(c));
    }
    return *this;
}

HeadlessConsole& HeadlessConsole::pressEarly(int key) {
    steps_.push_back(Step{Step::EARLY_KEY, key, {}});
    return *this;
}

HeadlessConsole& HeadlessConsole::check(Check check) {
    steps_.push_back(Step{Step::CHECK_SCREEN, 0, std::move(check)});
    return *this;
}

HeadlessConsole& HeadlessConsole::checkDuringWait(Check check) {
    steps_.push_back(Step{Step::CHECK_DURING_WAIT, 0, std::move(check)});
    return *this;
}

void HeadlessConsole::present(const Screen& screen, bool monochrome) {
    shown_ = screen;
    monochrome_ = monochrome;
}

void HeadlessConsole::runChecks(Step::Kind kind) {
    while (!steps_.empty() && steps_.front().kind == kind) {
        // The step leaves the queue before its check runs, so the check may itself add steps.
        const Check check = std::move(steps_.front().check);
        steps_.pop_front();
        check(shown_);
    }
}

std::optional<int> HeadlessConsole::readKey(int timeoutMs) {
    runChecks(timeoutMs == WAIT_FOREVER ? Step::CHECK_SCREEN : Step::CHECK_DURING_WAIT);
    if (!steps_.empty() && (steps_.front().kind == Step::EARLY_KEY || timeoutMs == WAIT_FOREVER)) {
        const int key = steps_.front().key;
        steps_.pop_front();
        return key;
    }
    if (timeoutMs == WAIT_FOREVER) {
        std::fputs("headless console: the script has no key left for a key read\n", stderr);
        std::abort();
    }
    now_ += std::chrono::milliseconds(timeoutMs);
    return std::nullopt;
}

} // namespace kit
