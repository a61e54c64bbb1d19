// The real confman in a real terminal (a tmux pane of 80 x 25), started in
// a fresh directory the way a user starts it.
#include "common/le_bytes.h"
#include "config_file/config_image.h"
#include "config_file/config_store.h"
#include "tests/support/default_config_file.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_driver.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <thread>

namespace {

using test_support::anyColour;
using test_support::PaneOptions;
using test_support::StyledCell;
using test_support::StyledScreen;
using test_support::TempDir;
using test_support::TmuxDriver;

const std::string CONFMAN = CONFMAN_PATH;

// Colours as the terminal reports them (ANSI numbers; 8-15 the bright ones).
constexpr int BLACK = 0, RED = 1, BLUE = 4, MAGENTA = 5, CYAN = 6, WHITE = 7;
constexpr int BRIGHT = 8;

struct Look {
    int fg;
    int bg;
    bool bold = false;
    bool reverse = false;
};

// The look of cells [column, column + width) of a row, or a description of
// the first cell that differs from the first one.
::testing::AssertionResult hasLook(const StyledScreen& s, int row, int column, int width,
                                   Look look) {
    if (row >= static_cast<int>(s.size()) ||
        column + width > static_cast<int>(s[static_cast<std::size_t>(row)].size())) {
        return ::testing::AssertionFailure() << "row " << row << " is not on the screen";
    }
    for (int c = column; c < column + width; ++c) {
        const StyledCell& cell = s[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)];
        if (cell.fg != look.fg || cell.bg != look.bg || cell.bold != look.bold ||
            cell.reverse != look.reverse) {
            return ::testing::AssertionFailure()
                   << "cell " << row << "," << c << " '" << cell.ch << "' has fg " << cell.fg
                   << " bg " << cell.bg << " bold " << cell.bold << " reverse " << cell.reverse;
        }
    }
    return ::testing::AssertionSuccess();
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') {
        s.pop_back();
    }
    return s;
}

// The names a test finds in its working directory (the driver's own files
// start with a dot).
std::vector<std::string> userFiles(const TempDir& dir) {
    std::vector<std::string> names;
    for (const std::string& name : dir.names()) {
        if (name[0] != '.') {
            names.push_back(name);
        }
    }
    return names;
}

constexpr const char* BAR_WAIT_TEXT = "Windows";

TEST(Terminal, TitleBarPullDownsAndExitQuestionInColour) {
    TempDir dir;
    // The title's two seconds begin after the program has started, so the
    // bar can appear no sooner than two seconds after this moment, however
    // late the polling below sees either screen on a loaded machine.
    const auto launched = std::chrono::steady_clock::now();
    TmuxDriver t(dir.path(), CONFMAN, {});
    ASSERT_TRUE(t.started());

    // The title box, with its texts, in its colours.
    ASSERT_TRUE(t.waitForText(9, 30, "J.6 Configuration Manager"));
    EXPECT_EQ(t.text(7, 17, 3), "╔══");
    EXPECT_EQ(t.text(10, 35, 14), "Version 2.1(1)");
    EXPECT_EQ(t.text(11, 34, 17), "Brantlewick, Inc.");
    EXPECT_EQ(t.text(12, 23, 38), "Configuration editor for the J.6 shell");
    StyledScreen s = t.styled();
    EXPECT_TRUE(hasLook(s, 7, 17, 51, {BRIGHT + MAGENTA, BLUE}));  // border: attribute 17
    EXPECT_TRUE(hasLook(s, 9, 30, 25, {BRIGHT + WHITE, BLUE}));    // attribute 3
    EXPECT_TRUE(hasLook(s, 11, 34, 17, {BRIGHT + MAGENTA, BLUE})); // the company line
    EXPECT_TRUE(hasLook(s, 0, 0, 80, {WHITE, BLACK}));             // attribute 0 around it

    // After two seconds, the bar.
    ASSERT_TRUE(t.waitForText(1, 2, BAR_WAIT_TEXT));
    EXPECT_GE(std::chrono::steady_clock::now() - launched, std::chrono::milliseconds(2000));
    std::string bar = "  Windows    Pop-Up Boxes    Menus    Banner    General    Exit";
    bar.resize(80, ' ');
    EXPECT_EQ(t.lines()[1], bar);
    s = t.styled();
    EXPECT_TRUE(hasLook(s, 1, 2, 7, {WHITE, RED}));  // highlighted item: attribute 35
    EXPECT_TRUE(hasLook(s, 1, 1, 1, {BLUE, WHITE})); // the bar: attribute 2
    EXPECT_TRUE(hasLook(s, 1, 9, 70, {BLUE, WHITE}));
    EXPECT_TRUE(hasLook(s, 0, 0, 80, {WHITE, BLUE})); // the menus' screen: attribute 1
    EXPECT_EQ(trimmed(t.lines()[24]), " Configure J.6 windows");
    EXPECT_TRUE(hasLook(s, 24, 1, 78, {BLUE, WHITE}));

    // Each pull-down opens with its items and descriptions.
    t.sendKeys({"Enter"});
    ASSERT_TRUE(t.waitForText(3, 1, "│ Panels"));
    EXPECT_EQ(t.text(2, 1, 22), "┌────────────────────┐");
    EXPECT_EQ(t.text(5, 1, 22), "│ Application Display│");
    EXPECT_EQ(t.text(7, 1, 22), "│ Answer             │");
    EXPECT_EQ(t.text(8, 1, 22), "└────────────────────┘");
    EXPECT_EQ(t.lines()[24], " Configure the Panels windows                                  "
                             "ESC to Cancel    ");
    s = t.styled();
    EXPECT_TRUE(hasLook(s, 3, 2, 20, {BLACK, CYAN})); // highlighted: attribute 9
    EXPECT_TRUE(hasLook(s, 4, 2, 20, {CYAN, BLUE}));  // items: attribute 8
    EXPECT_TRUE(hasLook(s, 2, 1, 22, {WHITE, BLUE})); // box: attribute 1
    t.sendKeys({"Up"});
    ASSERT_TRUE(t.waitForText(24, 1, "Configure the Answer window "));
    t.sendKeys({"Right"});
    ASSERT_TRUE(t.waitForText(7, 12, "│ Pull-Down Menu Box │"));
    EXPECT_EQ(t.text(3, 12, 22), "│ File Box           │");
    EXPECT_EQ(t.text(3, 1, 11), "           "); // the first pull-down is gone
    t.sendKeys({"Right"});
    ASSERT_TRUE(t.waitForText(24, 1, "Configure J.6 Pull-Down Menus"));
    t.sendKeys({"Right"});
    ASSERT_TRUE(t.waitForText(3, 37, "│ Layout │"));
    EXPECT_EQ(t.text(4, 37, 10), "│ Text   │");
    EXPECT_EQ(t.text(5, 37, 10), "└────────┘");
    t.sendKeys({"Down"});
    ASSERT_TRUE(t.waitForText(24, 1, "Configure the System Banner Text "));
    t.sendKeys({"Escape", "Right"});
    ASSERT_TRUE(t.waitForText(24, 1, "Configure general parameters"));
    EXPECT_EQ(t.text(3, 37, 10), "          ");

    // A resize redraws from the screen model; too small, a notice instead.
    const std::vector<std::string> before = t.lines();
    t.resize(70, 20);
    ASSERT_TRUE(t.waitForText(0, 0, "Please enlarge the terminal to at least 80 x 25."));
    t.resize(80, 25);
    ASSERT_TRUE(t.waitUntil([&] { return t.lines() == before; }));

    // The exit question names the file and beeps at other keys.
    t.sendKeys({"Right"});
    ASSERT_TRUE(t.waitForText(24, 1, "Exit to DOS"));
    t.sendKeys({"Enter"});
    ASSERT_TRUE(t.waitForText(7, 1, "║ Do you want to save changes for 'j6.cfg' [y/n/Esc]?  ║"));
    EXPECT_EQ(t.text(6, 1, 2), "╔═");
    s = t.styled();
    EXPECT_TRUE(hasLook(s, 7, 1, 56, {BLUE, WHITE}));
    EXPECT_EQ(t.bells(), 0u);
    t.sendKeys({"x"});
    ASSERT_TRUE(t.waitUntil([&] { return t.bells() == 1; }));
    t.sendKeys({"F1"});
    ASSERT_TRUE(t.waitUntil([&] { return t.bells() == 2; }));
    t.sendKeys({"€"}, true); // no code page 437 byte: refused by the bell
    ASSERT_TRUE(t.waitUntil([&] { return t.bells() == 3; }));
    // Each of these arrives as a key of its own (a key dropped or taken for
    // Esc would show): Alt-1 is F1, Alt-0 F10.
    std::size_t bells = 3;
    for (const char* key : {"F10", "S-F2", "M-1", "M-0", "Home", "Insert"}) {
        t.sendKeys({key});
        ++bells;
        ASSERT_TRUE(t.waitUntil([&] { return t.bells() == bells; })) << key;
    }
    EXPECT_EQ(t.text(7, 3, 20), "Do you want to save ");

    // Esc returns to the menu; N then leaves without writing.
    t.sendKeys({"Escape"});
    ASSERT_TRUE(t.waitForTextGone(7, 3, "Do you want"));
    EXPECT_TRUE(t.alive());
    EXPECT_EQ(t.text(7, 1, 20), std::string(20, ' '));
    t.sendKeys({"Enter"});
    ASSERT_TRUE(t.waitForText(7, 3, "Do you want"));
    t.sendKeys({"n"});
    EXPECT_EQ(t.waitForExit(), 0);
    EXPECT_EQ(t.bells(), bells);
    EXPECT_TRUE(userFiles(dir).empty());
}

// The keys of the menus under both terminal descriptions: tmux's own, and
// xterm's (which a tmux pane gets when TERM is set so).
TEST(Terminal, MenuKeysUnderTmuxAndXtermDescriptions) {
    for (const char* term : {"tmux-256color", "xterm-256color"}) {
        TempDir dir;
        PaneOptions options;
        options.term = term;
        TmuxDriver t(dir.path(), CONFMAN, {}, options);
        ASSERT_TRUE(t.started());
        ASSERT_TRUE(t.waitForText(1, 2, BAR_WAIT_TEXT));
        const std::pair<const char*, const char*> steps[] = {
            {"End", "Exit to DOS"},
            {"Home", "Configure J.6 windows"},
            {"Left", "Exit to DOS"},
            {"Right", "Configure J.6 windows"},
            {"Down", "Configure the Panels windows"},
            {"End", "Configure the Answer window"},
            {"Up", "Configure the Question window"},
            {"Home", "Configure the Panels windows"},
            {"Right", "Configure the File Box"},
            {"Escape", "Configure J.6 Pop-Up Boxes"},
            {"Enter", "Configure the File Box"},
            {"Left", "Configure the Panels windows"},
        };
        for (const auto& [key, description] : steps) {
            t.sendKeys({key});
            ASSERT_TRUE(t.waitForText(24, 1, description)) << term << ": " << key;
        }
        t.sendKeys({"Escape", "End", "Enter"});
        ASSERT_TRUE(t.waitForText(7, 3, "Do you want"));
        t.sendKeys({"n"});
        EXPECT_EQ(t.waitForExit(), 0) << term;
    }
}

// Ins switches a field between overwrite (an underline cursor) and insert (a
// block): the terminal is told the cursor's style, not just "very visible",
// which most terminals show as a blinking cursor of the same shape. Leaving
// confman gives the terminal its own style back.
TEST(Terminal, InsertAndOverwriteShowTheirCursorShapes) {
    const std::string underline = "\x1b[4 q";
    const std::string block = "\x1b[2 q";
    for (const char* term : {"tmux-256color", "xterm-256color"}) {
        TempDir dir;
        PaneOptions options;
        options.term = term;
        TmuxDriver t(dir.path(), CONFMAN, {}, options);
        ASSERT_TRUE(t.started());
        ASSERT_TRUE(t.waitForText(1, 2, BAR_WAIT_TEXT));
        EXPECT_EQ(t.output().find(underline), std::string::npos) << term; // no cursor yet
        t.sendKeys({"g"});
        ASSERT_TRUE(t.waitForText(2, 24, "GENERAL PARAMETER CONFIGURATION"));
        ASSERT_TRUE(t.waitUntil([&] { return t.output().find(underline) != std::string::npos; }))
            << term;
        const std::size_t overwrite = t.output().find(underline);
        t.sendKeys({"Insert"});
        ASSERT_TRUE(t.waitUntil([&] {
            return t.output().find(block, overwrite) != std::string::npos;
        })) << term;
        const std::size_t insert = t.output().find(block, overwrite);
        t.sendKeys({"Insert"});
        ASSERT_TRUE(t.waitUntil([&] {
            return t.output().find(underline, insert) != std::string::npos;
        })) << term;
        t.sendKeys({"Escape", "End", "Enter"});
        ASSERT_TRUE(t.waitForText(7, 3, "Do you want"));
        t.sendKeys({"n"});
        EXPECT_EQ(t.waitForExit(), 0) << term;
        // Both descriptions reset the style with the steady block. The pane's
        // last bytes may reach the recording after the program has ended, so
        // the reset is waited for rather than looked for once.
        EXPECT_TRUE(t.waitUntil([&] {
            const std::string all = t.output();
            return all.rfind(block) > all.rfind(underline);
        })) << term
            << ": the last style written is not the reset";
    }
}

TEST(Terminal, AResizeShowsANoticeWhileTooSmallThenRedrawsTheSameScreen) {
    TempDir dir;
    TmuxDriver t(dir.path(), CONFMAN, {});
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.waitForText(1, 2, BAR_WAIT_TEXT));
    t.sendKeys({"Right", "Enter"});
    ASSERT_TRUE(t.waitForText(24, 1, "Configure the File Box"));
    const std::vector<std::string> before = t.lines();

    t.resize(70, 20);
    ASSERT_TRUE(
        t.waitUntil([&] { return t.lines()[0].find("at least 80 x 25") != std::string::npos; }));
    t.resize(80, 25);
    EXPECT_TRUE(t.waitUntil([&] { return t.lines() == before; }));

    // The open pull-down still answers its keys.
    t.sendKeys({"Down"});
    ASSERT_TRUE(t.waitForText(24, 1, "Configure the Pop-Up Prompt Box"));
    t.sendKeys({"Escape", "End", "Enter"});
    ASSERT_TRUE(t.waitForText(7, 3, "Do you want"));
    t.sendKeys({"n"});
    EXPECT_EQ(t.waitForExit(), 0);
}

TEST(Terminal, YesSavesTheWholeFileUnderTheTypedName) {
    TempDir dir;
    TmuxDriver t(dir.path(), CONFMAN, {"my.cfg"});
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.waitForText(1, 2, BAR_WAIT_TEXT));
    t.sendKeys({"e"}); // the first letter chooses "Exit"
    ASSERT_TRUE(t.waitForText(7, 3, "Do you want to save changes for 'MY.CFG' [y/n/Esc]? "));
    t.sendKeys({"y"});
    EXPECT_EQ(t.waitForExit(), 0);
    ASSERT_EQ(userFiles(dir), std::vector<std::string>{"my.cfg"});
    EXPECT_EQ(test_support::readFile(dir.file("my.cfg")), test_support::defaultFileBytes());
    // The terminal is handed back: the program's last bytes leave the
    // alternate screen it drew on.
    EXPECT_TRUE(t.waitUntil([&] { return t.output().find("\x1b[?1049l") != std::string::npos; }));
}

TEST(Terminal, NoColorRendersMonochrome) {
    TempDir dir;
    TmuxDriver t(dir.path(), CONFMAN, {"/nocolor"});
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.waitForText(9, 30, "J.6 Configuration Manager"));
    StyledScreen s = t.styled();
    EXPECT_FALSE(anyColour(s));
    EXPECT_TRUE(hasLook(s, 9, 30, 25, {-1, -1, true}));         // bright
    EXPECT_TRUE(hasLook(s, 11, 34, 17, {-1, -1, false, true})); // reverse
    ASSERT_TRUE(t.waitForText(1, 2, BAR_WAIT_TEXT));
    t.sendKeys({"Enter", "Down"});
    ASSERT_TRUE(t.waitForText(24, 1, "Configure the Consultation window"));
    s = t.styled();
    EXPECT_FALSE(anyColour(s));
    EXPECT_TRUE(hasLook(s, 1, 1, 1, {-1, -1, false, true})); // the bar: reverse
    EXPECT_TRUE(hasLook(s, 1, 9, 70, {-1, -1, false, true}));
    EXPECT_TRUE(hasLook(s, 1, 2, 7, {-1, -1}));                // highlighted item: normal
    EXPECT_TRUE(hasLook(s, 3, 2, 20, {-1, -1, true}));         // items: bright
    EXPECT_TRUE(hasLook(s, 4, 2, 20, {-1, -1, false, true}));  // highlighted: reverse
    EXPECT_TRUE(hasLook(s, 24, 1, 78, {-1, -1, false, true})); // description: reverse
    t.sendKeys({"Escape", "End", "Enter"});
    ASSERT_TRUE(t.waitForText(7, 3, "Do you want"));
    t.sendKeys({"N"});
    EXPECT_EQ(t.waitForExit(), 0);
}

TEST(Terminal, FailedSaveShowsWhyAndTheProgramGoesOn) {
    TempDir dir;
    // As root a read-only directory does not stop a write, but a missing one
    // stops anyone.
    const bool asRoot = geteuid() == 0;
    std::vector<std::string> args{"x.cfg"};
    std::string shown = "'X.CFG' could not be saved: Permission denied.";
    if (asRoot) {
        args = {"gone/x.cfg"};
        shown = "'GONE/X.CFG' could not be saved: No such file or directory.";
    } else {
        chmod(dir.path().c_str(), 0555);
    }
    TmuxDriver t(dir.path(), CONFMAN, args);
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.waitForText(1, 2, BAR_WAIT_TEXT));
    t.sendKeys({"End", "Enter"});
    ASSERT_TRUE(t.waitForText(7, 3, "Do you want"));
    t.sendKeys({"y"});
    ASSERT_TRUE(t.waitForText(10, 13, "╔"));
    std::string box;
    for (int r = 11; r < 20; ++r) {
        box += trimmed(t.text(r, 15, 49)) + " ";
    }
    EXPECT_NE(box.find(shown), std::string::npos) << box;
    EXPECT_TRUE(t.alive());
    t.sendKeys({"Space"});
    ASSERT_TRUE(t.waitForTextGone(10, 13, "╔"));
    EXPECT_TRUE(t.alive());
    t.sendKeys({"Enter"});
    ASSERT_TRUE(t.waitForText(7, 3, "Do you want"));
    t.sendKeys({"n"});
    EXPECT_EQ(t.waitForExit(), 0);
    chmod(dir.path().c_str(), 0755);
    EXPECT_TRUE(userFiles(dir).empty());
}

// Past a file-size limit the save fails with EFBIG instead of the signal
// killing the program with every edit, the terminal and a temporary file
// left as they were.
TEST(Terminal, AFileSizeLimitIsAFailedSaveNotAKill) {
    TempDir dir;
    PaneOptions options;
    options.shellWrap = "ulimit -f 1; %s";
    TmuxDriver t(dir.path(), CONFMAN, {}, options);
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.waitForText(1, 2, BAR_WAIT_TEXT));
    t.sendKeys({"End", "Enter"});
    ASSERT_TRUE(t.waitForText(7, 3, "Do you want"));
    t.sendKeys({"y"});
    ASSERT_TRUE(t.waitForText(10, 13, "╔"));
    std::string box;
    for (int r = 11; r < 20; ++r) {
        box += trimmed(t.text(r, 15, 49)) + " ";
    }
    EXPECT_NE(box.find("'j6.cfg' could not be saved: File too large."), std::string::npos) << box;
    t.sendKeys({"Space"});
    ASSERT_TRUE(t.waitForTextGone(10, 13, "╔"));
    t.sendKeys({"Enter"});
    ASSERT_TRUE(t.waitForText(7, 3, "Do you want"));
    t.sendKeys({"n"});
    EXPECT_EQ(t.waitForExit(), 0);
    EXPECT_TRUE(userFiles(dir).empty()) << "a temporary file was left behind";
}

// A FIFO would hold the start until something writes to it, and a save would
// put a plain file in place of what is there.
TEST(Terminal, RefusesAtOnceAFileThatIsNotARegularFile) {
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::string expected;
    } cases[] = {
        {"a FIFO", {}, "'j6.cfg' is not a regular file; confman edits only a regular"},
        {"a directory",
         {"sub.cfg"},
         "'SUB.CFG' is not a regular file; confman edits only a regular"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ASSERT_EQ(::mkfifo(dir.file("j6.cfg").c_str(), 0644), 0);
        ASSERT_EQ(::mkdir(dir.file("sub.cfg").c_str(), 0755), 0);
        TmuxDriver t(dir.path(), CONFMAN, c.args);
        ASSERT_TRUE(t.started());
        EXPECT_EQ(t.waitForExit(), 1);
        EXPECT_NE(t.outputOfAtLeast(c.expected.size()).find(c.expected), std::string::npos)
            << t.output();
        struct stat info {};
        ASSERT_EQ(::lstat(dir.file("j6.cfg").c_str(), &info), 0);
        EXPECT_TRUE(S_ISFIFO(info.st_mode));
    }
}

TEST(Terminal, FileMessagesComeBeforeAnythingIsDrawn) {
    struct FileCase {
        std::vector<unsigned char> contents;
        std::string output; // all the terminal received
        int status;
    };
    std::vector<unsigned char> noMenus(2 + 2100 + 2, 0);
    noMenus[0] = 8;
    noMenus[2 + 2100] = 5; // five menus promised, none there
    const FileCase cases[] = {
        {{7, 0}, "Incorrect version of the J6 configuration file: 'j6.cfg'\r\n", 0},
        {{9, 0, 1, 2}, "Incorrect version of the J6 configuration file: 'j6.cfg'\r\n", 0},
        {noMenus, "\r\nABORT:- MenuTable read count error.\r\n\r\n", 255},
    };
    for (const FileCase& c : cases) {
        TempDir dir;
        test_support::writeFile(dir.file("J6.CFG"), c.contents);
        TmuxDriver t(dir.path(), CONFMAN, {});
        ASSERT_TRUE(t.started());
        EXPECT_EQ(t.waitForExit(), c.status);
        EXPECT_EQ(t.outputOfAtLeast(c.output.size()), c.output);
        EXPECT_EQ(test_support::readFile(dir.file("J6.CFG")), c.contents);
        EXPECT_EQ(userFiles(dir), std::vector<std::string>{"J6.CFG"});
    }
}

TEST(Terminal, RefusesATerminalSmallerThan80By25) {
    const std::pair<int, int> sizes[] = {{79, 24}, {79, 25}, {80, 24}};
    for (const auto& [columns, rows] : sizes) {
        TempDir dir;
        test_support::writeFile(dir.file("j6.cfg"), {7, 0}); // would print a message if read
        PaneOptions options;
        options.columns = columns;
        options.rows = rows;
        TmuxDriver t(dir.path(), CONFMAN, {}, options);
        ASSERT_TRUE(t.started());
        EXPECT_EQ(t.waitForExit(), 1);
        const std::string expected = "confman needs a terminal of at least 80 columns by 25 rows; "
                                     "this one has " +
                                     std::to_string(columns) + " columns by " +
                                     std::to_string(rows) + " rows.\r\n";
        EXPECT_EQ(t.outputOfAtLeast(expected.size()), expected);
        EXPECT_EQ(userFiles(dir), std::vector<std::string>{"j6.cfg"});
    }
}

TEST(Terminal, RefusesATerminalThatCannotMoveTheCursor) {
    TempDir dir;
    test_support::writeFile(dir.file("j6.cfg"), test_support::defaultFileBytes());
    PaneOptions options;
    options.term = "dumb";
    TmuxDriver t(dir.path(), CONFMAN, {}, options);
    ASSERT_TRUE(t.started());
    EXPECT_EQ(t.waitForExit(), 1);
    const std::string expected =
        "confman cannot use this terminal (TERM=dumb): its description cannot move the cursor.";
    EXPECT_NE(t.outputOfAtLeast(expected.size()).find(expected), std::string::npos) << t.output();
    EXPECT_EQ(test_support::readFile(dir.file("j6.cfg")), test_support::defaultFileBytes());
    EXPECT_EQ(userFiles(dir), std::vector<std::string>{"j6.cfg"});
}

TEST(Terminal, RefusesInputThatIsNotATerminal) {
    TempDir dir;
    test_support::writeFile(dir.file("j6.cfg"), {7, 0});
    // From the test itself (no terminal at all) and from a terminal with
    // input redirected.
    const test_support::ProgramRun direct = test_support::runProgram({CONFMAN, "j6.cfg"});
    EXPECT_EQ(direct.status, 1);
    EXPECT_EQ(direct.out, "");
    EXPECT_NE(direct.err.find("standard input is not"), std::string::npos) << direct.err;

    PaneOptions options;
    options.input = "/dev/null";
    TmuxDriver t(dir.path(), CONFMAN, {}, options);
    ASSERT_TRUE(t.started());
    EXPECT_EQ(t.waitForExit(), 1);
    const std::string expected = "confman needs a terminal: its standard input is not one. "
                                 "Start it in a terminal of at least 80 columns by 25 rows.\r\n";
    EXPECT_EQ(t.outputOfAtLeast(expected.size()), expected);
    EXPECT_EQ(userFiles(dir), std::vector<std::string>{"j6.cfg"});
}

TEST(Terminal, EndingSignalsLeaveTheTerminalAsItWas) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        TempDir dir;
        PaneOptions options;
        // The terminal's settings before and after, and the program's own pid.
        options.shellWrap = "stty -g > before; %s; stty -g > after";
        TmuxDriver t(dir.path(), CONFMAN, {}, options);
        ASSERT_TRUE(t.started());
        ASSERT_TRUE(t.waitForText(9, 30, "J.6 Configuration Manager"));
        const int pid = t.programPid();
        ASSERT_GT(pid, 0);
        kill(pid, signal);
        EXPECT_EQ(t.waitForExit(), 128 + signal);
        ASSERT_TRUE(t.waitUntil([&] {
            std::ifstream after(dir.file("after"));
            return after.peek() != std::ifstream::traits_type::eof();
        }));
        std::ifstream before(dir.file("before")), after(dir.file("after"));
        std::string b, a;
        before >> b;
        after >> a;
        EXPECT_FALSE(b.empty());
        EXPECT_EQ(a, b) << "signal " << signal;
    }
}

// ------------------------------------------------- the configuration screens

// The file offsets at which two files differ (and any length difference as
// the offset where the shorter ends).
std::vector<std::size_t> differingOffsets(const std::vector<unsigned char>& a,
                                          const std::vector<unsigned char>& b) {
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i]) {
            offsets.push_back(i);
        }
    }
    if (a.size() != b.size()) {
        offsets.push_back(std::min(a.size(), b.size()));
    }
    return offsets;
}

// Leaves through Exit with Y (closing a pull-down first) and gives the saved file.
std::vector<unsigned char> exitSaving(TmuxDriver& t, const TempDir& dir) {
    t.sendKeys({"Escape", "End", "Enter"});
    EXPECT_TRUE(t.waitForText(7, 3, "Do you want"));
    t.sendKeys({"y"});
    EXPECT_EQ(t.waitForExit(), 0);
    return test_support::readFile(dir.file("j6.cfg"));
}

TEST(Terminal, AWindowScreenChangesExactlyTheBytesTyped) {
    TempDir dir;
    TmuxDriver t(dir.path(), CONFMAN, {});
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.waitForText(1, 2, BAR_WAIT_TEXT));
    t.sendKeys({"Enter", "Down", "Down", "Enter"}); // Windows, Application Display
    ASSERT_TRUE(t.waitForText(2, 26, "DISPLAY WINDOW CONFIGURATION"));
    EXPECT_EQ(t.text(8, 3, 31), "Foreground Color: BRIGHT WHITE ");
    EXPECT_EQ(t.text(23, 1, 53), "Press F2 for Next color, Shift-F2 for Previous color.");
    t.sendKeys({"F2"});
    ASSERT_TRUE(t.waitForText(8, 21, "BRIGHT BLUE    "));
    StyledScreen s = t.styled();
    EXPECT_TRUE(hasLook(s, 8, 21, 15, {BLACK, CYAN})); // the current field

    // Down to "Starting Row:" (the tenth field); 24 is refused.
    for (int i = 0; i < 9; ++i) {
        t.sendKeys({"Enter"});
    }
    ASSERT_TRUE(t.waitForText(23, 1, "Enter a number between 0 and 23."));
    t.sendKeys({"F5"});
    t.sendKeys({"24"}, true);
    t.sendKeys({"Enter"});
    ASSERT_TRUE(t.waitForText(22, 1, "Number must be from 0 to 23."));
    s = t.styled();
    EXPECT_TRUE(hasLook(s, 22, 1, 28, {RED, BLACK})); // the error line: attribute 6
    t.sendKeys({"F5"});
    t.sendKeys({"5"}, true);
    ASSERT_TRUE(t.waitForTextGone(22, 1, "Number must"));
    t.sendKeys({"F10"});
    ASSERT_TRUE(t.waitForTextGone(2, 26, "DISPLAY WINDOW"));
    ASSERT_TRUE(t.waitForText(5, 1, "│ Application Display│")); // the pull-down is back

    const std::vector<unsigned char> saved = exitSaving(t, dir);
    const std::vector<unsigned char> defaults = test_support::defaultFileBytes();
    // File offset 2 + 88: the display window's foreground; + 6: its starting row.
    EXPECT_EQ(differingOffsets(defaults, saved), (std::vector<std::size_t>{90, 96}));
    ASSERT_GT(saved.size(), 96u);
    EXPECT_EQ(saved[90], 9);
    EXPECT_EQ(saved[96], 5);
}

TEST(Terminal, TheGeneralScreenChangesExactlyTheBytesTyped) {
    TempDir dir;
    TmuxDriver t(dir.path(), CONFMAN, {});
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.waitForText(1, 2, BAR_WAIT_TEXT));
    t.sendKeys({"g"});
    ASSERT_TRUE(t.waitForText(2, 24, "GENERAL PARAMETER CONFIGURATION"));
    t.sendKeys({"Enter", "Enter", "F2"}); // Input/Output: OFF
    ASSERT_TRUE(t.waitForText(12, 18, "OFF "));
    t.sendKeys({"Enter", "Enter"});
    ASSERT_TRUE(t.waitForText(23, 1, "Enter a string up to 30 characters."));
    t.sendKeys({"go"}, true);
    ASSERT_TRUE(t.waitForText(14, 18, "go "));
    t.sendKeys({"Escape"}); // accepts like F10
    ASSERT_TRUE(t.waitForTextGone(2, 24, "GENERAL"));

    const std::vector<unsigned char> saved = exitSaving(t, dir);
    const std::vector<unsigned char> defaults = test_support::defaultFileBytes();
    // The startup command's two characters (its terminator was 0) and ioFlags.
    EXPECT_EQ(differingOffsets(defaults, saved), (std::vector<std::size_t>{1988, 1989, 2100}));
    ASSERT_GT(saved.size(), 2100u);
    EXPECT_EQ(saved[2100], 8); // bits 0 and 1 cleared, bit 3 kept
}

TEST(Terminal, BannerTextIsSavedInTheFilesBannerLines) {
    TempDir dir;
    confman::ConfigImage image;
    confman::setDefaultConfiguration(image);
    const auto banner = [&](layout::RecordField at, std::int16_t value) {
        le::putS16(image.record.bytes(), layout::within(confman::record_layout::BANNER, at), value);
    };
    banner(confman::window_layout::START_ROW, 3);
    banner(confman::window_layout::START_COLUMN, 10);
    banner(confman::window_layout::WIDTH, 30);
    banner(confman::window_layout::HEIGHT, 5);
    ASSERT_TRUE(confman::saveConfiguration(image, dir.file("j6.cfg")).ok());
    const std::vector<unsigned char> before = test_support::readFile(dir.file("j6.cfg"));

    TmuxDriver t(dir.path(), CONFMAN, {});
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.waitForText(1, 2, BAR_WAIT_TEXT));
    t.sendKeys({"b", "t"}); // Banner, Text
    ASSERT_TRUE(t.waitForText(3, 10, "┌────"));
    EXPECT_EQ(t.text(7, 10, 30), "└────────────────────────────┘");
    EXPECT_EQ(t.text(24, 22, 32), "Press F1 for Help, F10 to Accept");
    StyledScreen s = t.styled();
    EXPECT_TRUE(hasLook(s, 4, 11, 28, {BLACK, CYAN})); // attribute 9
    t.sendKeys({"Hello"}, true);
    t.sendKeys({"Enter"});
    t.sendKeys({"J.6"}, true);
    ASSERT_TRUE(t.waitForText(5, 12, "J.6"));
    t.sendKeys({"F10"});
    ASSERT_TRUE(t.waitForTextGone(3, 10, "┌────"));

    const std::vector<unsigned char> saved = exitSaving(t, dir);
    // Lines of 30 bytes from offset 2102: "Hello" on line 0, "J.6" on line 1.
    EXPECT_EQ(differingOffsets(before, saved),
              (std::vector<std::size_t>{2102, 2103, 2104, 2105, 2106, 2132, 2133, 2134}));
    ASSERT_GT(saved.size(), 2135u);
    EXPECT_EQ(std::string(saved.begin() + 2102, saved.begin() + 2108), std::string("Hello\0", 6));
    EXPECT_EQ(std::string(saved.begin() + 2132, saved.begin() + 2136), std::string("J.6\0", 4));
}

} // namespace
