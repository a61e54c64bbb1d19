// The only file of the kit that uses the terminal library (ncursesw).
#include "confman/kit/terminal_console.h"

#include "common/cp437.h"
#include "confman/kit/cell_style.h"
#include "confman/kit/key_codes.h"
#include "confman/kit/typed_keys.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <unistd.h>
#include <unordered_map>
#include <utility>

namespace kit {

// ---------------------------------------------------------------- key table

namespace {

struct KeyMapping {
    int terminal;
    int kit;
};

// Shift-F1 ... Shift-F10 reach xterm and tmux terminal descriptions as F13 ... F22.
// Home and End come as Find and Select from terminals that send ESC [1~ and ESC [4~.
const KeyMapping KEY_TABLE[] = {
    {KEY_F(1), key::F1},
    {KEY_F(2), key::F2},
    {KEY_F(3), key::F3},
    {KEY_F(4), key::F4},
    {KEY_F(5), key::F5},
    {KEY_F(6), key::F6},
    {KEY_F(7), key::F7},
    {KEY_F(8), key::F8},
    {KEY_F(9), key::F9},
    {KEY_F(10), key::F10},
    {KEY_F(13), key::shiftFunctionKey(1)},
    {KEY_F(14), key::shiftFunctionKey(2)},
    {KEY_F(15), key::shiftFunctionKey(3)},
    {KEY_F(16), key::shiftFunctionKey(4)},
    {KEY_F(17), key::shiftFunctionKey(5)},
    {KEY_F(18), key::shiftFunctionKey(6)},
    {KEY_F(19), key::shiftFunctionKey(7)},
    {KEY_F(20), key::shiftFunctionKey(8)},
    {KEY_F(21), key::shiftFunctionKey(9)},
    {KEY_F(22), key::shiftFunctionKey(10)},
    {KEY_UP, key::UP},
    {KEY_DOWN, key::DOWN},
    {KEY_LEFT, key::LEFT},
    {KEY_RIGHT, key::RIGHT},
    {KEY_HOME, key::HOME},
    {KEY_END, key::END},
    {KEY_FIND, key::HOME},
    {KEY_SELECT, key::END},
    {KEY_PPAGE, key::PGUP},
    {KEY_NPAGE, key::PGDN},
    {KEY_IC, key::INS},
    {KEY_DC, key::DEL},
    {KEY_BACKSPACE, key::BACKSPACE},
    {KEY_ENTER, key::ENTER},
    {KEY_A1, key::HOME}, // keypad 7
    {KEY_C1, key::END},  // keypad 1
    {KEY_A3, key::PGUP}, // keypad 9
    {KEY_C3, key::PGDN}, // keypad 3
};

} // namespace

std::optional<int> translateTerminalKey(int code) {
    for (const KeyMapping& mapping : KEY_TABLE) {
        if (mapping.terminal == code) {
            return mapping.kit;
        }
    }
    return std::nullopt;
}

// ------------------------------------------------------- signals and exits

namespace {

constexpr std::array<int, 4> ENDING_SIGNALS = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

volatile std::sig_atomic_t gPendingSignal = 0;
TerminalConsole* gActive = nullptr;

extern "C" void noteEndingSignal(int signal) {
    gPendingSignal = signal;
}

extern "C" void restoreTerminalAtExit() {
    restoreTerminal();
}

constexpr int READ_SLICE_MS = 100; // how often a long key read looks at pending signals
constexpr int ESCAPE_DELAY_MS = 25;
constexpr int FAST_FAILURES_FOR_HANGUP = 50;

const char* const TOO_SMALL_NOTICE = "Please enlarge the terminal to at least 80 x 25.";

// Cursor styles of the terminals' DECSCUSR sequence: the insert and the
// overwrite cursor.
constexpr int STEADY_BLOCK = 2;
constexpr int STEADY_UNDERLINE = 4;

// A string capability of the terminal's description, or nothing.
const char* stringCapability(const char* name) {
    const char* value = tigetstr(name);
    return value == nullptr || value == reinterpret_cast<const char*>(-1) ? nullptr : value;
}

} // namespace

void restoreTerminal() {
    if (gActive != nullptr) {
        gActive->stop();
    }
}

// ------------------------------------------------------------------ state

struct TerminalConsole::State {
    SCREEN* screen = nullptr;
    bool active = false;
    bool colour = false;
    bool tooSmall = false;
    Screen model; // what the program asked to show
    bool monochrome = false;
    Screen drawn;            // what the terminal shows now
    bool drawnValid = false; // false: the terminal's content is unknown
    std::map<std::pair<int, int>, short> pairs;
    std::unordered_map<std::uint32_t, cchar_t> looks; // see lookOf()
    Rendering looksRendering = Rendering::MONO;
    const cchar_t* lastLook = nullptr; // the look last given, for lastLookKey
    std::uint32_t lastLookKey = 0;

    const cchar_t& lookOf(Cell cell, Rendering now);
    std::array<struct sigaction, ENDING_SIGNALS.size()> previous{};
    // The terminal's cursor style sequences (DECSCUSR), when its description
    // has them, and the style last set (-1: none yet).
    const char* setCursorStyle = nullptr;
    const char* resetCursorStyle = nullptr;
    int cursorStyle = -1;
};

TerminalConsole::TerminalConsole(std::unique_ptr<State> state) : state_(std::move(state)) {}

TerminalConsole::~TerminalConsole() {
    stop();
}

j6::Result<std::unique_ptr<TerminalConsole>> TerminalConsole::start() {
    auto state = std::make_unique<State>();
    for (std::size_t i = 0; i < ENDING_SIGNALS.size(); ++i) {
        struct sigaction action {};
        action.sa_handler = noteEndingSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0; // no SA_RESTART: a signal ends a waiting read at once
        sigaction(ENDING_SIGNALS[i], &action, &state->previous[i]);
        if (state->previous[i].sa_handler == SIG_IGN) {
            // Started to ignore it (nohup): keep ignoring it.
            sigaction(ENDING_SIGNALS[i], &state->previous[i], nullptr);
        }
    }
    const auto refuse = [&state](const char* why) {
        for (std::size_t i = 0; i < ENDING_SIGNALS.size(); ++i) {
            sigaction(ENDING_SIGNALS[i], &state->previous[i], nullptr);
        }
        const char* term = std::getenv("TERM");
        return j6::fail(std::string("confman cannot use this terminal (TERM=") +
                        (term ? term : "") + "): " + why);
    };
    state->screen = newterm(nullptr, stdout, stdin);
    if (state->screen == nullptr) {
        return refuse("the terminal description is missing.");
    }
    // A description without cursor addressing (dumb, a printing terminal)
    // would draw every screen as one garbled line.
    if (stringCapability("cup") == nullptr) {
        endwin();
        delscreen(state->screen);
        return refuse("its description cannot move the cursor.");
    }
    state->active = true;
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    set_escdelay(ESCAPE_DELAY_MS);
    curs_set(0);
    // Very visible (curs_set 2) is only a blinking cursor on most terminals:
    // the cursor's shape needs the style sequence.
    state->setCursorStyle = stringCapability("Ss");
    state->resetCursorStyle = stringCapability("Se");
    if (has_colors() && start_color() == OK && COLORS >= 8) {
        use_default_colors();
        state->colour = true;
    }
    state->tooSmall = LINES < SCREEN_ROWS || COLS < SCREEN_COLUMNS;
    std::unique_ptr<TerminalConsole> console(new TerminalConsole(std::move(state)));
    gActive = console.get();
    static bool registered = false;
    if (!registered) {
        std::atexit(restoreTerminalAtExit);
        registered = true;
    }
    return console;
}

void TerminalConsole::stop() {
    if (!state_ || !state_->active) {
        return;
    }
    state_->active = false;
    curs_set(1);
    endwin();
    // The style's reset goes last, straight to the terminal, past whatever
    // ncurses and stdio still hold: their buffers may flush in either order,
    // and a style change left after the reset would outlive the program.
    if (state_->cursorStyle >= 0 && state_->resetCursorStyle != nullptr) {
        std::fflush(stdout);
        const std::string_view reset = state_->resetCursorStyle;
        (void)!::write(STDOUT_FILENO, reset.data(), reset.size());
    }
    delscreen(state_->screen);
    state_->screen = nullptr;
    for (std::size_t i = 0; i < ENDING_SIGNALS.size(); ++i) {
        sigaction(ENDING_SIGNALS[i], &state_->previous[i], nullptr);
    }
    if (gActive == this) {
        gActive = nullptr;
    }
}

bool TerminalConsole::stopped() const {
    return !state_->active;
}

int TerminalConsole::rows() const {
    return state_->active ? LINES : SCREEN_ROWS;
}

bool TerminalConsole::hasColour() const {
    return state_->colour;
}

void TerminalConsole::beep() {
    if (state_->active) {
        ::beep();
    }
}

// ---------------------------------------------------------------- drawing

void TerminalConsole::present(const Screen& screen, bool monochrome) {
    if (monochrome != state_->monochrome) {
        state_->drawnValid = false;
    }
    state_->model = screen;
    state_->monochrome = monochrome;
    if (state_->active && !state_->tooSmall) {
        draw(false);
    }
}

Rendering TerminalConsole::rendering() const {
    const State& s = *state_;
    return (s.monochrome || !s.colour) ? Rendering::MONO
           : COLORS >= 16              ? Rendering::COLOUR16
                                       : Rendering::COLOUR8;
}

// The terminal library's cell for a screen cell, made once for each
// character and attribute (per rendering) and then taken from the cache.
const cchar_t& TerminalConsole::State::lookOf(Cell cell, Rendering now) {
    State& s = *this;
    if (now != s.looksRendering) {
        s.looks.clear();
        s.lastLook = nullptr;
        s.looksRendering = now;
    }
    const std::uint32_t key = static_cast<std::uint32_t>(cell.ch) << 8 | cell.attr;
    // Runs of one cell (blanks above all) are the common case.
    if (s.lastLook != nullptr && key == s.lastLookKey) {
        return *s.lastLook;
    }
    s.lastLookKey = key;
    if (const auto found = s.looks.find(key); found != s.looks.end()) {
        s.lastLook = &found->second;
        return found->second;
    }
    const CellStyle style = cellStyle(cell.attr, now);
    attr_t attrs = A_NORMAL;
    if (style.bold) {
        attrs |= A_BOLD;
    }
    if (style.reverse) {
        attrs |= A_REVERSE;
    }
    if (style.underline) {
        attrs |= A_UNDERLINE;
    }
    short pair = 0;
    if (style.foreground >= 0) {
        const auto colours = std::make_pair(style.foreground, style.background);
        const auto found = s.pairs.find(colours);
        if (found != s.pairs.end()) {
            pair = found->second;
        } else if (static_cast<int>(s.pairs.size()) + 1 < COLOR_PAIRS) {
            pair = static_cast<short>(s.pairs.size() + 1);
            init_pair(pair, static_cast<short>(style.foreground),
                      static_cast<short>(style.background));
            s.pairs.emplace(colours, pair);
        }
    }
    wchar_t text[2] = {static_cast<wchar_t>(cp437::toUnicode(cell.ch)), L'\0'};
    if (style.invisible) {
        text[0] = L' ';
    }
    cchar_t shown;
    setcchar(&shown, text, attrs, pair, nullptr);
    s.lastLook = &s.looks.emplace(key, shown).first->second;
    return *s.lastLook;
}

void TerminalConsole::putCell(int row, int column, Cell cell) {
    mvwadd_wchnstr(stdscr, row, column, &state_->lookOf(cell, rendering()), 1);
}

// The cells of a larger terminal outside the screen: blanks in the
// screen's background, and the row under the screen with its line.
void TerminalConsole::drawSurround(bool full) {
    State& s = *state_;
    const bool changed = !s.drawnValid || s.drawn.surround != s.model.surround;
    const Cell blank{' ', s.model.surround};
    if (full || changed) {
        for (int row = 0; row < LINES; ++row) {
            const int from = row < SCREEN_ROWS ? SCREEN_COLUMNS : 0;
            for (int column = from; column < COLS; ++column) {
                putCell(row, column, blank);
            }
        }
    }
    if (LINES > SCREEN_ROWS && (full || changed || s.drawn.below != s.model.below ||
                                s.drawn.belowAttr != s.model.belowAttr)) {
        const Cell lineCell{' ', s.model.belowAttr};
        const int width = std::min(COLS, SCREEN_COLUMNS);
        for (int column = 0; column < width; ++column) {
            Cell cell = s.model.below.empty() ? blank : lineCell;
            if (static_cast<std::size_t>(column) < s.model.below.size()) {
                cell.ch =
                    static_cast<std::uint8_t>(s.model.below[static_cast<std::size_t>(column)]);
            }
            putCell(SCREEN_ROWS, column, cell);
        }
    }
}

void TerminalConsole::draw(bool full) {
    State& s = *state_;
    if (full || !s.drawnValid) {
        clearok(curscr, TRUE);
        full = true;
    }
    // Each run of changed cells of a row goes to the library in one call.
    std::array<cchar_t, SCREEN_COLUMNS> run;
    const Rendering now = rendering();
    for (int row = 0; row < SCREEN_ROWS; ++row) {
        int column = 0;
        while (column < SCREEN_COLUMNS) {
            if (!full && s.drawn.at(row, column) == s.model.at(row, column)) {
                ++column;
                continue;
            }
            const int start = column;
            std::size_t length = 0;
            while (column < SCREEN_COLUMNS &&
                   (full || s.drawn.at(row, column) != s.model.at(row, column))) {
                run[length++] = s.lookOf(s.model.at(row, column), now);
                ++column;
            }
            mvwadd_wchnstr(stdscr, row, start, run.data(), static_cast<int>(length));
        }
    }
    drawSurround(full);
    s.drawn = s.model;
    s.drawnValid = true;
    const CursorState& cursor = s.model.cursor;
    const bool cursorOnScreen = cursor.row >= 0 && cursor.row < SCREEN_ROWS && cursor.column >= 0 &&
                                cursor.column < SCREEN_COLUMNS;
    if (cursor.visible && cursorOnScreen) {
        showCursorShape(cursor.shape);
    } else {
        curs_set(0);
    }
    // A hidden cursor still stands where the program put it: screen readers
    // follow it to the highlighted menu item.
    if (cursorOnScreen) {
        wmove(stdscr, cursor.row, cursor.column);
    }
    wrefresh(stdscr);
}

void TerminalConsole::showCursorShape(CursorShape shape) {
    State& s = *state_;
    if (s.setCursorStyle == nullptr) {
        curs_set(shape == CursorShape::BLOCK ? 2 : 1);
        return;
    }
    curs_set(1);
    const int style = shape == CursorShape::BLOCK ? STEADY_BLOCK : STEADY_UNDERLINE;
    if (style != s.cursorStyle) {
        putp(tiparm(s.setCursorStyle, style));
        std::fflush(stdout); // putp writes through stdio, the screen's updates do not
        s.cursorStyle = style;
    }
}

void TerminalConsole::handleResize() {
    State& s = *state_;
    s.tooSmall = LINES < SCREEN_ROWS || COLS < SCREEN_COLUMNS;
    werase(stdscr);
    s.drawnValid = false;
    if (s.tooSmall) {
        curs_set(0);
        wattrset(stdscr, A_NORMAL);
        mvwaddnstr(stdscr, 0, 0, TOO_SMALL_NOTICE, COLS);
        wrefresh(stdscr);
        return;
    }
    draw(true);
}

// ------------------------------------------------------------- key reading

void TerminalConsole::handleSignal(int signal) {
    stop();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(128 + signal); // in case the signal was blocked
}

// What follows a lone Escape that arrived with other bytes: Alt with a
// digit gives F1-F10; a sequence the terminal description does not know is
// read whole and gives Home or End when it is one of theirs, else nothing;
// Escape followed by another key is Escape, then that key.
std::optional<int> TerminalConsole::afterEscape() {
    wtimeout(stdscr, 0);
    wint_t next = 0;
    const int kind = wget_wch(stdscr, &next);
    if (kind == ERR) {
        return key::ESC;
    }
    if (kind == KEY_CODE_YES) {
        ungetch(static_cast<int>(next));
        return key::ESC;
    }
    if (next == 0x1B) {
        unget_wch(next);
        return key::ESC;
    }
    if (const auto alt = altKey(static_cast<char32_t>(next))) {
        return alt;
    }
    if (next == L'[' || next == L'O') {
        const bool csi = next == L'[';
        std::string sequence(1, static_cast<char>(next));
        wint_t c = 0;
        while (sequence.size() < 16 && wget_wch(stdscr, &c) == OK) {
            sequence += static_cast<char>(c & 0x7F);
            if (!csi || (c >= 0x40 && c <= 0x7E)) {
                break;
            }
        }
        return escapeSequenceKey(sequence);
    }
    return std::nullopt; // Alt with another key, or an unknown sequence: ignored
}

std::optional<int> TerminalConsole::readKey(int timeoutMs) {
    if (!state_->active) {
        return std::nullopt;
    }
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline = start + std::chrono::milliseconds(std::max(timeoutMs, 0));
    int fastFailures = 0;
    while (true) {
        if (gPendingSignal != 0) {
            handleSignal(gPendingSignal);
        }
        int slice = READ_SLICE_MS;
        if (timeoutMs != WAIT_FOREVER) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                return std::nullopt;
            }
            slice = std::min<int>(slice, static_cast<int>(left.count()));
        }
        wtimeout(stdscr, slice);
        const Clock::time_point asked = Clock::now();
        wint_t c = 0;
        const int kind = wget_wch(stdscr, &c);
        if (kind == ERR) {
            // A read that fails long before its time, again and again, means
            // the terminal is gone: end as on a hangup instead of spinning.
            const bool fast = Clock::now() - asked < std::chrono::milliseconds(slice / 2);
            fastFailures = fast && gPendingSignal == 0 ? fastFailures + 1 : 0;
            if (fastFailures >= FAST_FAILURES_FOR_HANGUP) {
                handleSignal(SIGHUP);
            }
            continue;
        }
        fastFailures = 0;
        if (kind == KEY_CODE_YES) {
            if (c == KEY_RESIZE) {
                handleResize();
                continue;
            }
            if (state_->tooSmall) {
                continue;
            }
            if (const auto k = translateTerminalKey(static_cast<int>(c))) {
                return k;
            }
            continue;
        }
        if (state_->tooSmall) {
            continue;
        }
        if (c == 0x1B) {
            if (const auto k = afterEscape()) {
                return k;
            }
            continue;
        }
        if (const auto k = typedCharacterKey(static_cast<char32_t>(c))) {
            return k;
        }
        ::beep(); // a character code page 437 cannot store
    }
}

} // namespace kit
