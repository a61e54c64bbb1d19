/*
 * Runs a program in a pseudo-terminal and notes when the given texts appear in what it writes.
 * timeScreens forks the program, then polls the terminal until the deadline; each chunk it reads
 * goes through PlainText, whose growing text is searched for the next awaited one. Once the fork
 * has succeeded, every outcome ends with endProgram stopping and reaping the child.
 */
#include "bench/table/screen_timing.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace benchtable {

namespace {

using Clock = std::chrono::steady_clock;

// Takes the control sequences out of terminal output as it comes: what is
// left is the text the program wrote, in the order it wrote it.
class PlainText {
  public:
    void add(const char* bytes, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            take(static_cast<unsigned char>(bytes[i]));
        }
    }
    const std::string& text() const { return text_; }

  private:
    // The state is kept between calls of add, because a read may stop in the middle of a control
    // sequence and the next one must carry on there.
    enum class State { Text, Escape, Csi, Osc, OscEscape, Charset };

    void take(unsigned char c) {
        switch (state_) {
        case State::Text:
            // Line ends and other control bytes are dropped too, so text on two lines runs
            // together: ab, CR, LF, cd becomes abcd.
            if (c == 0x1B) {
                state_ = State::Escape;
            } else if (c >= 0x20 && c != 0x7F) {
                text_.push_back(static_cast<char>(c));
            }
            return;
        case State::Escape:
            state_ = c == '['                           ? State::Csi
                     : c == ']'                         ? State::Osc
                     : c == '(' || c == ')' || c == '#' ? State::Charset
                                                        : State::Text;
            return;
        case State::Csi:
            // Parameters lie below 0x40, so in ESC [ 1;31m it is the m that ends the sequence.
            if (c >= 0x40 && c <= 0x7E) {
                state_ = State::Text;
            }
            return;
        case State::Osc:
            state_ = c == 0x07 ? State::Text : c == 0x1B ? State::OscEscape : State::Osc;
            return;
        case State::OscEscape:
            state_ = State::Text;
            return;
        case State::Charset:
            state_ = State::Text;
            return;
        }
    }

    State state_ = State::Text;
    std::string text_;
};

void endProgram(pid_t pid) {
    ::kill(pid, SIGTERM);
    // 200 waits of 10 ms give the program about 2 seconds to leave by itself before SIGKILL, which
    // it cannot ignore.
    for (int i = 0; i < 200; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) {
            return;
        }
        ::usleep(10000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

} // namespace

ScreenTimes timeScreens(const ProcessPlan& plan, const std::vector<std::string>& texts,
                        double limitSeconds) {
    ScreenTimes times;
    const ExecArrays exec(plan);

    struct winsize size {};
    size.ws_row = 25;
    size.ws_col = 80;
    int terminal = -1;
    const auto start = Clock::now();
    const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, &size);
    if (pid == 0) {
        if (!plan.directory.empty() && ::chdir(plan.directory.c_str()) != 0) {
            ::_exit(127);
        }
        ::execve(exec.argv()[0], exec.argv(), exec.envp());
        ::_exit(127);
    }
    if (pid < 0) {
        times.error = "no pseudo-terminal could be made";
        return times;
    }

    PlainText output;
    std::size_t searchFrom = 0;
    const auto deadline = start + std::chrono::duration<double>(limitSeconds);
    while (times.shown.size() < texts.size()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // This also keeps a negative timeout from reaching poll, which would then wait without
        // limit.
        if (left.count() <= 0) {
            times.error = "\"" + texts[times.shown.size()] + "\" was not shown in time";
            break;
        }
        pollfd wait{terminal, POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        char bytes[65536];
        const ssize_t got = ready > 0 ? ::read(terminal, bytes, sizeof bytes) : 0;
        const auto now = Clock::now();
        // On Linux, reading the terminal fails once the program's side is closed, so an error
        // means the end just as 0 bytes do.
        if (ready > 0 && got <= 0) {
            times.error =
                "the program ended before \"" + texts[times.shown.size()] + "\" was shown";
            break;
        }
        if (got > 0) {
            output.add(bytes, static_cast<std::size_t>(got));
        }
        // One chunk can complete several texts, which then share the same time.
        while (times.shown.size() < texts.size()) {
            const std::size_t at = output.text().find(texts[times.shown.size()], searchFrom);
            if (at == std::string::npos) {
                break;
            }
            // The next search starts behind this match, so the texts must come in the given order,
            // and one listed twice must be written twice. After a miss searchFrom stays put, so a
            // text split over two reads is still found.
            searchFrom = at + texts[times.shown.size()].size();
            times.shown.push_back(std::chrono::duration<double>(now - start).count());
        }
    }
    endProgram(pid);
    ::close(terminal);
    return times;
}

} // namespace benchtable
