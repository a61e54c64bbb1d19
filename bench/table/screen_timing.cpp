/*
 * Runs a program on a pseudo-terminal of its own and times when given texts appear in its output,
 * once the control sequences are filtered out. KeyedScreen keeps the program running and times the
 * answer to each key, while timeScreens starts it once and times a list of texts from just before
 * the fork. Both search forward from the end of the last match, so texts must appear in the order
 * they are asked for. One deadline covers a whole session, and the program is ended and reaped
 * when it is over.
 */
#include "bench/table/screen_timing.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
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
    // The state outlasts the call, so a control sequence cut in two by a read is still removed
    // whole.
    void add(const char* bytes, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            take(static_cast<unsigned char>(bytes[i]));
        }
    }
    const std::string& text() const { return text_; }

  private:
    enum class State { Text, Escape, Csi, Osc, OscEscape, Charset };

    void take(unsigned char c) {
        switch (state_) {
        case State::Text:
            if (c == 0x1B) {
                // The escape byte itself is dropped. Other control bytes are dropped too, line
                // ends included, so "ab", a line break and "cd" come out as "abcd". Bytes from
                // 0x80 up are kept, which lets UTF-8 text through.
                state_ = State::Escape;
            } else if (c >= 0x20 && c != 0x7F) {
                text_.push_back(static_cast<char>(c));
            }
            return;
        case State::Escape:
            // Any other byte here completes a two-byte sequence and is swallowed with it.
            state_ = c == '['                           ? State::Csi
                     : c == ']'                         ? State::Osc
                     : c == '(' || c == ')' || c == '#' ? State::Charset
                                                        : State::Text;
            return;
        case State::Csi:
            // Parameters are skipped until a final byte in this range: ESC [ 1 ; 3 1 m followed by
            // Hi leaves only Hi.
            if (c >= 0x40 && c <= 0x7E) {
                state_ = State::Text;
            }
            return;
        case State::Osc:
            // An operating system command, such as a window title, ends with BEL or with ESC and
            // one more byte.
            state_ = c == 0x07 ? State::Text : c == 0x1B ? State::OscEscape : State::Osc;
            return;
        case State::OscEscape:
            state_ = State::Text;
            return;
        case State::Charset:
            // Swallows the one byte that names the set; otherwise ESC ( B would leave a stray B in
            // the text.
            state_ = State::Text;
            return;
        }
    }

    State state_ = State::Text;
    std::string text_;
};

// Asks the program to end and polls for about two seconds (200 waits of 10 ms) before killing it.
// Either way the child is reaped here, so pid must not be used afterwards.
void endProgram(pid_t pid) {
    ::kill(pid, SIGTERM);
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

struct KeyedScreen::Filter {
    PlainText text;
};

// Returns once readyText has shown or an error is set. The limit counts from here and covers the
// start and every later key press together, not each wait anew.
KeyedScreen::KeyedScreen(const ProcessPlan& plan, int rows, const std::string& readyText,
                         double limitSeconds)
    : deadline_(Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(limitSeconds))),
      filter_(std::make_unique<Filter>()) {
    const ExecArrays exec(plan);
    struct winsize size {};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = 80;
    pid_ = ::forkpty(&terminal_, nullptr, nullptr, &size);
    if (pid_ == 0) {
        // A child that cannot change directory or start the program exits at once, which the
        // parent notices as output that ended too early.
        if (!plan.directory.empty() && ::chdir(plan.directory.c_str()) != 0) {
            ::_exit(127);
        }
        ::execve(exec.argv()[0], exec.argv(), exec.envp());
        ::_exit(127);
    }
    if (pid_ < 0) {
        error_ = "no pseudo-terminal could be made";
        return;
    }
    waitFor(readyText);
}

KeyedScreen::~KeyedScreen() {
    if (pid_ > 0) {
        endProgram(pid_);
    }
    if (terminal_ >= 0) {
        ::close(terminal_);
    }
}

std::optional<double> KeyedScreen::press(const std::string& key, const std::string& text) {
    // An error is final: after the first failure every later press returns nothing and sends no
    // key.
    if (!error_.empty()) {
        return std::nullopt;
    }
    const auto sent = Clock::now();
    if (::write(terminal_, key.data(), key.size()) != static_cast<ssize_t>(key.size())) {
        error_ = "a key could not be sent";
        return std::nullopt;
    }
    const std::optional<double> shown = waitFor(text);
    if (!shown) {
        return std::nullopt;
    }
    // waitFor gives a moment on the clock, so the sending time is put in the same unit, seconds
    // since the clock's epoch, to get the delay.
    return *shown - std::chrono::duration<double>(sent.time_since_epoch()).count();
}

// The moment (as seconds of the clock) text shows after what was already
// found, reading the output as it comes.
std::optional<double> KeyedScreen::waitFor(const std::string& text) {
    while (true) {
        // What has already been read is searched before waiting for more. The search covers the
        // collected text, not the last chunk, so a match split over two reads is found.
        const std::size_t at = filter_->text.text().find(text, searchFrom_);
        if (at != std::string::npos) {
            // Moving past the match lets the same text be awaited again, with only a later
            // occurrence counting.
            searchFrom_ = at + text.size();
            return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
        if (left.count() <= 0) {
            error_ = "\"" + text + "\" was not shown in time";
            return std::nullopt;
        }
        pollfd wait{terminal_, POLLIN, 0};
        // A timeout leaves got at 0 without an error, and the next pass reports it through the
        // deadline check.
        const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        char bytes[65536];
        const ssize_t got = ready > 0 ? ::read(terminal_, bytes, sizeof bytes) : 0;
        // Readable but with nothing to read means the program's side is closed; Linux reports that
        // as a read error rather than an end of file.
        if (ready > 0 && got <= 0) {
            error_ = "the program ended before \"" + text + "\" was shown";
            return std::nullopt;
        }
        if (got > 0) {
            filter_->text.add(bytes, static_cast<std::size_t>(got));
        }
    }
}

// Entry i of shown belongs to texts[i]. On a failure the times found so far are kept, so shown is
// then shorter than texts and error names the first text that was missing.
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
        // Taken right after the read, so filtering and searching do not add to the measured time.
        const auto now = Clock::now();
        if (ready > 0 && got <= 0) {
            times.error =
                "the program ended before \"" + texts[times.shown.size()] + "\" was shown";
            break;
        }
        if (got > 0) {
            output.add(bytes, static_cast<std::size_t>(got));
        }
        // One read may bring several of the texts. Each is then matched in turn and gets the same
        // time.
        while (times.shown.size() < texts.size()) {
            const std::size_t at = output.text().find(texts[times.shown.size()], searchFrom);
            if (at == std::string::npos) {
                break;
            }
            searchFrom = at + texts[times.shown.size()].size();
            times.shown.push_back(std::chrono::duration<double>(now - start).count());
        }
    }
    // Reached from the error exits of the loop as well, so the program never outlives the
    // measurement.
    endProgram(pid);
    ::close(terminal);
    return times;
}

} // namespace benchtable
