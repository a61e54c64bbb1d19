// The terminal adapter: the one place that talks to the terminal library.
//
// It shows the screen model on the terminal (only the cells that changed),
// turns what the terminal sends into kit key codes, rings the bell and keeps
// the terminal's state safe: the terminal is left as it was on every way out
// (return, exit, SIGTERM, SIGHUP, SIGINT, SIGQUIT).
#pragma once

#include "common/result.h"
#include "confman/kit/cell_style.h"
#include "confman/kit/console.h"

#include <memory>
#include <optional>
#include <string>

namespace kit {

class TerminalConsole final : public Console {
  public:
    // Takes over the terminal on standard input and output. Run the checks
    // of terminal_check.h first. Gives why not when the terminal cannot be
    // used.
    static j6::Result<std::unique_ptr<TerminalConsole>> start();
    ~TerminalConsole() override;
    TerminalConsole(const TerminalConsole&) = delete;
    TerminalConsole& operator=(const TerminalConsole&) = delete;

    // Gives the terminal back as it was; later drawing is ignored.
    void stop();

    bool hasColour() const override;
    void present(const Screen& screen, bool monochrome) override;
    std::optional<int> readKey(int timeoutMs) override;
    void beep() override;
    Clock::time_point now() override { return Clock::now(); }
    bool stopped() const override;
    int rows() const override;

  private:
    struct State;
    explicit TerminalConsole(std::unique_ptr<State> state);
    void draw(bool full);
    void drawSurround(bool full);
    void putCell(int row, int column, Cell cell);
    Rendering rendering() const;
    // Shows the cursor as a block (insert) or an underline (overwrite).
    void showCursorShape(CursorShape shape);
    void handleResize();
    void handleSignal(int signal);
    std::optional<int> afterEscape();

    std::unique_ptr<State> state_;
};

// Gives the terminal back as it was, if a TerminalConsole holds it; for
// fatal exits (such as running out of memory) that end the program at once.
void restoreTerminal();

// The kit key code of a function key code of the terminal library, or
// nothing for a key the kit does not know.
std::optional<int> translateTerminalKey(int code);

} // namespace kit
