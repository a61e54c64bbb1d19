// Drives a program in a real terminal: a pane of a private tmux server,
// started as a user would start the program, read back cell by cell.
//
// Each driver has its own server socket and configuration, so nothing of
// the user's tmux is read or touched. The program starts only once the
// pane's output is being recorded, so every byte it writes (the bell
// included) can be looked at. The destructor ends the server and makes
// sure the program is gone, also when a test fails half-way.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

// One cell as the terminal shows it.
struct StyledCell {
    std::string ch; // UTF-8
    int fg = -1;    // colour number 0-255, -1 for the terminal's default
    int bg = -1;
    bool bold = false;
    bool reverse = false;
    bool underline = false;
};

using StyledScreen = std::vector<std::vector<StyledCell>>;

// Parses the output of capture-pane -e: SGR state carries over from line to line.
StyledScreen parseStyledCapture(const std::string& capture);

// True when any cell has a colour other than the terminal's default.
bool anyColour(const StyledScreen& screen);

struct PaneOptions {
    int columns = 80;
    int rows = 25;
    std::string term = "tmux-256color";
    std::string input;     // a file for standard input instead of the terminal
    std::string shellWrap; // a shell command in the pane around the program: "%s" stands for it
};

class TmuxDriver {
  public:
    // Starts the program at programPath with args in directory workDir.
    TmuxDriver(const std::string& workDir, const std::string& programPath,
               const std::vector<std::string>& args, PaneOptions options = {});
    ~TmuxDriver();
    TmuxDriver(const TmuxDriver&) = delete;
    TmuxDriver& operator=(const TmuxDriver&) = delete;

    bool started() const { return started_; }

    // The screen as rows of text (each as wide as the pane).
    std::vector<std::string> lines();
    // Text of part of a row (columns counted in cells).
    std::string text(int row, int column, int width);
    StyledScreen styled();
    // Where the terminal's cursor stands, shown or hidden: {row, column}.
    std::pair<int, int> cursor();

    // Polls until check holds (true) or the time is up (false).
    bool waitUntil(const std::function<bool()>& check,
                   std::chrono::milliseconds limit = std::chrono::seconds(10));
    bool waitForText(int row, int column, const std::string& text);
    // Waits until the screen stops showing text at (row, column).
    bool waitForTextGone(int row, int column, const std::string& text);

    // tmux key names ("Enter", "Escape", "F1", "Right") or literal text (literal = true).
    void sendKeys(const std::vector<std::string>& keys, bool literal = false);

    // Every byte the program has written to the terminal so far. The bytes
    // reach the record a moment after the terminal: wait for what you expect.
    std::string output() const;
    // Waits until the record holds at least length bytes; returns the record.
    std::string outputOfAtLeast(std::size_t length);
    std::size_t bells() const;

    // Waits for the program to end; its exit status (128 + signal when a
    // signal ended it), or -1 when it did not end in time.
    int waitForExit(std::chrono::milliseconds limit = std::chrono::seconds(10));
    // True until the program has ended.
    bool alive();
    // The program's process id, once it has started (else -1).
    int programPid() const;

    void resize(int columns, int rows);

  private:
    std::string tmux(const std::vector<std::string>& args, int* status = nullptr);
    std::string paneFormat(const std::string& format);
    int panePid();

    std::string dir_;
    std::string socket_;
    std::string outputFile_;
    bool started_ = false;
    int panePid_ = -1;
};

} // namespace test_support
