#include "confman/kit/headless_console.h"

#include <cstdio>
#include <cstdlib>

namespace kit {

HeadlessConsole::HeadlessConsole(bool colour) : colour_(colour) {}

HeadlessConsole& HeadlessConsole::press(int key) {
    steps_.push_back(Step{Step::Key, key, {}});
    return *this;
}

HeadlessConsole& HeadlessConsole::type(std::string_view text) {
    for (const char c : text) {
        press(static_cast<unsigned char>(c));
    }
    return *this;
}

HeadlessConsole& HeadlessConsole::pressEarly(int key) {
    steps_.push_back(Step{Step::EarlyKey, key, {}});
    return *this;
}

HeadlessConsole& HeadlessConsole::check(Check check) {
    steps_.push_back(Step{Step::CheckScreen, 0, std::move(check)});
    return *this;
}

HeadlessConsole& HeadlessConsole::checkDuringWait(Check check) {
    steps_.push_back(Step{Step::CheckDuringWait, 0, std::move(check)});
    return *this;
}

void HeadlessConsole::present(const Screen& screen, bool monochrome) {
    shown_ = screen;
    monochrome_ = monochrome;
}

void HeadlessConsole::runChecks(Step::Kind kind) {
    while (!steps_.empty() && steps_.front().kind == kind) {
        const Check check = std::move(steps_.front().check);
        steps_.pop_front();
        check(shown_);
    }
}

std::optional<int> HeadlessConsole::readKey(int timeoutMs) {
    runChecks(timeoutMs == WAIT_FOREVER ? Step::CheckScreen : Step::CheckDuringWait);
    if (!steps_.empty() && (steps_.front().kind == Step::EarlyKey || timeoutMs == WAIT_FOREVER)) {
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
