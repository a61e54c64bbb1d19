// A console without a terminal, for running the kit and the program from a
// script: keys go in, the screen the kit presented comes out.
//
// The script is a list of steps taken in order. A key step is given to the
// next key read that waits without a time limit (the way a user waits for a
// screen before typing). A check step runs, on the screen as last
// presented, when the kit next waits for a key that way; a wait check runs
// when the kit next waits for time. A timed wait that finds no key moves the
// console's clock on by the whole wait, so waits cost no real time. A key
// read that finds the script empty is a fault of the script: the console
// reports it and aborts, rather than hang.
#pragma once

#include "confman/kit/console.h"

#include <deque>
#include <functional>
#include <string_view>

namespace kit {

class HeadlessConsole final : public Console {
  public:
    // rows: the rows of the terminal it stands for (more than 25 gives the
    // row under the screen).
    explicit HeadlessConsole(bool colour = true, int rows = SCREEN_ROWS);

    using Check = std::function<void(const Screen& shown)>;

    HeadlessConsole& press(int key);
    // Each byte of text as a key.
    HeadlessConsole& type(std::string_view text);
    // A key that also reaches a timed wait (typed ahead of the program).
    HeadlessConsole& pressEarly(int key);
    HeadlessConsole& check(Check check);
    HeadlessConsole& checkDuringWait(Check check);

    const Screen& shown() const { return shown_; }
    bool shownMonochrome() const { return monochrome_; }
    int beeps() const { return beeps_; }
    // Keys and checks not yet taken.
    std::size_t stepsLeft() const { return steps_.size(); }
    // Time the clock has moved since the console was made.
    Clock::duration elapsed() const { return now_ - Clock::time_point{}; }

    bool hasColour() const override { return colour_; }
    int rows() const override { return rows_; }
    void present(const Screen& screen, bool monochrome) override;
    std::optional<int> readKey(int timeoutMs) override;
    void beep() override { ++beeps_; }
    Clock::time_point now() override { return now_; }

  private:
    struct Step {
        enum Kind { KEY, EARLY_KEY, CHECK_SCREEN, CHECK_DURING_WAIT } kind;
        int key = 0;
        Check check;
    };
    void runChecks(Step::Kind kind);

    bool colour_;
    int rows_;
    std::deque<Step> steps_;
    Screen shown_;
    bool monochrome_ = false;
    int beeps_ = 0;
    Clock::time_point now_{};
};

} // namespace kit
