// The preview in the real confman in a real terminal (a tmux pane), as a
// user meets it: F8 from the bar, from a screen with a value typed but not
// yet stored, from the menu editor; the overlays; the screen given back
// cell for cell; monochrome; a terminal larger than 80 x 25.
#include "config_file/config_image.h"
#include "config_file/config_store.h"
#include "config_file/screen_model.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test_support::anyColour;
using test_support::PaneOptions;
using test_support::StyledCell;
using test_support::StyledScreen;
using test_support::TempDir;
using test_support::TmuxDriver;

const std::string CONFMAN = CONFMAN_PATH;
constexpr int ANSI_BLUE = 4;

// The terminal colour of a PC colour (0-15) in a 16-colour terminal.
int ansiOf(int pc) {
    static constexpr int BASE[] = {0, 4, 2, 6, 1, 5, 3, 7};
    return BASE[pc & 7] + ((pc & 8) != 0 ? 8 : 0);
}

const StyledCell& cellAt(const StyledScreen& s, int row, int column) {
    return s.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
}

// Same characters and looks in every cell of the first `rows` rows.
::testing::AssertionResult sameCells(const StyledScreen& a, const StyledScreen& b, int rows) {
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 80; ++c) {
            const StyledCell& x = cellAt(a, r, c);
            const StyledCell& y = cellAt(b, r, c);
            if (x.ch != y.ch || x.fg != y.fg || x.bg != y.bg || x.bold != y.bold ||
                x.reverse != y.reverse) {
                return ::testing::AssertionFailure()
                       << "cell " << r << "," << c << " '" << x.ch << "' against '" << y.ch << "'";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

constexpr const char* HINT_START = "Preview: Screen |";

struct Confman {
    explicit Confman(std::vector<std::string> args = {}, PaneOptions options = {})
        : t(dir.path(), CONFMAN, args, options) {}
    TempDir dir;
    TmuxDriver t;

    bool started() { return t.started() && t.waitForText(1, 2, "Windows"); }
    void leave() {
        t.sendKeys({"Escape", "Escape", "End", "Enter"});
        EXPECT_TRUE(t.waitForText(7, 3, "Do you want"));
        t.sendKeys({"n"});
        EXPECT_EQ(t.waitForExit(), 0);
    }
};

TEST(PreviewTerminal, FromTheBarItStepsTheOverlaysAndGivesTheMenuBackCellForCell) {
    Confman c;
    ASSERT_TRUE(c.started());
    TmuxDriver& t = c.t;
    t.sendKeys({"Right", "Enter"}); // the Pop-Up Boxes pull-down open
    ASSERT_TRUE(t.waitForText(24, 1, "Configure the File Box"));
    const std::vector<std::string> lines = t.lines();
    const StyledScreen styled = t.styled();
    const auto cursor = t.cursor();

    t.sendKeys({"F8"});
    ASSERT_TRUE(t.waitForText(24, 0, HINT_START));
    EXPECT_EQ(t.text(0, 0, 10), " Execution");
    EXPECT_EQ(t.text(1, 0, 20), "┌APPLICATION DISPLAY");
    // The menu line in the default configuration's colours.
    confman::ConfigImage image;
    confman::setDefaultConfiguration(image);
    const confman::ScreenCell title = confman::drawScreen(image).at(0, 1);
    const StyledScreen preview = t.styled();
    const StyledCell& shown = cellAt(preview, 0, 1);
    EXPECT_EQ(shown.fg, ansiOf(title.fore));
    EXPECT_EQ(shown.bg, ansiOf(title.back));

    // The first key takes the hint away from the message line.
    t.sendKeys({"Right"});
    ASSERT_TRUE(t.waitForText(24, 0, "F2 Scroll  F9 Mode"));
    EXPECT_NE(t.lines()[15].find("F2 Alternate Drive/Directory"), std::string::npos)
        << t.lines()[15];
    t.sendKeys({"Right", "Right", "Right", "Right"}); // the first menu's pull-down
    ASSERT_TRUE(
        t.waitUntil([&] { return t.lines()[2].find("abort consultation") != std::string::npos; }));

    t.sendKeys({"Escape"});
    ASSERT_TRUE(t.waitUntil([&] { return t.lines() == lines; }));
    EXPECT_TRUE(sameCells(t.styled(), styled, 25));
    EXPECT_EQ(t.cursor(), cursor);
    // The pull-down still answers its keys.
    t.sendKeys({"Down"});
    ASSERT_TRUE(t.waitForText(24, 1, "Configure the Pop-Up Prompt Box"));
    c.leave();
}

TEST(PreviewTerminal, AWindowScreenShowsTheNewStartRowBeforeF10) {
    Confman c;
    ASSERT_TRUE(c.started());
    TmuxDriver& t = c.t;
    t.sendKeys({"Enter", "Down", "Down", "Down", "Down", "Enter"});
    ASSERT_TRUE(t.waitForText(2, 26, "ANSWER WINDOW CONFIGURATION"));
    for (int i = 0; i < 8; ++i) {
        t.sendKeys({"Enter"});
    }
    ASSERT_TRUE(t.waitForText(23, 1, "Enter a number between 0 and 23."));
    t.sendKeys({"F5"});
    t.sendKeys({"3"}, true);
    ASSERT_TRUE(t.waitForText(18, 20, "3 "));
    const std::vector<std::string> lines = t.lines();
    const StyledScreen styled = t.styled();
    const auto cursor = t.cursor();

    t.sendKeys({"F8"});
    ASSERT_TRUE(t.waitForText(24, 0, HINT_START));
    EXPECT_EQ(t.text(3, 45, 7), "┌ANSWER");
    EXPECT_NE(t.text(16, 45, 7), "┌ANSWER"); // not at the stored row 16

    t.sendKeys({"Escape"});
    ASSERT_TRUE(t.waitUntil([&] { return t.lines() == lines; }));
    EXPECT_TRUE(sameCells(t.styled(), styled, 25));
    EXPECT_EQ(t.cursor(), cursor);
    // The typed value is still being edited: Enter takes it, F10 stores it.
    t.sendKeys({"Enter", "F10"});
    ASSERT_TRUE(t.waitForTextGone(2, 26, "ANSWER WINDOW"));
    t.sendKeys({"F8"});
    ASSERT_TRUE(t.waitForText(24, 0, HINT_START));
    EXPECT_EQ(t.text(3, 45, 7), "┌ANSWER");
    t.sendKeys({"F8"});
    ASSERT_TRUE(t.waitForTextGone(24, 0, HINT_START));
    c.leave();
}

TEST(PreviewTerminal, FromTheMenuEditorItOpensTheShownMenu) {
    Confman c;
    ASSERT_TRUE(c.started());
    TmuxDriver& t = c.t;
    t.sendKeys({"m"});
    ASSERT_TRUE(t.waitForText(24, 1, "View next pull-down menu"));
    t.sendKeys({"n"}); // the second menu
    ASSERT_TRUE(t.waitForText(4, 9, "Knowledge Base"));
    const std::vector<std::string> lines = t.lines();
    t.sendKeys({"M-8"}); // Alt-8 is F8
    ASSERT_TRUE(t.waitForText(24, 0, "Preview: Menu 2 Knowledge Base |"));
    EXPECT_EQ(t.text(0, 0, 10), " Execution");
    t.sendKeys({"Escape"});
    ASSERT_TRUE(t.waitUntil([&] { return t.lines() == lines; }));
    t.sendKeys({"q"});
    ASSERT_TRUE(t.waitForText(24, 1, "Configure J.6 Pull-Down Menus"));
    c.leave();
}

TEST(PreviewTerminal, NoColorDrawsItInTheMonochromeForms) {
    Confman c({"/NOCOLOR"});
    ASSERT_TRUE(c.started());
    TmuxDriver& t = c.t;
    t.sendKeys({"F8"});
    ASSERT_TRUE(t.waitForText(24, 0, HINT_START));
    const StyledScreen s = t.styled();
    EXPECT_FALSE(anyColour(s));
    // A background other than black is reverse, a bright foreground bold:
    // the menu line, a border, inside a window, the message line.
    confman::ConfigImage image;
    confman::setDefaultConfiguration(image);
    const confman::ScreenPicture picture = confman::drawScreen(image);
    const std::pair<int, int> points[] = {{0, 1}, {1, 0}, {5, 10}, {17, 50}, {24, 5}};
    for (const auto& [row, column] : points) {
        const confman::ScreenCell& cell = picture.at(row, column);
        EXPECT_EQ(cellAt(s, row, column).reverse, (cell.back & 7) != 0) << row << "," << column;
        EXPECT_EQ(cellAt(s, row, column).bold, (cell.fore & 8) != 0) << row << "," << column;
    }
    t.sendKeys({"Escape"});
    ASSERT_TRUE(t.waitForText(24, 1, "Configure J.6 windows"));
    c.leave();
}

TEST(PreviewTerminal, ALargerTerminalShowsTheBackgroundAroundAndTheHintBelow) {
    PaneOptions options;
    options.columns = 100;
    options.rows = 30;
    Confman c({}, options);
    ASSERT_TRUE(c.started());
    TmuxDriver& t = c.t;
    StyledScreen s = t.styled();
    EXPECT_EQ(cellAt(s, 3, 85).bg, ANSI_BLUE); // the menus' background, attribute 1
    EXPECT_EQ(cellAt(s, 27, 10).bg, ANSI_BLUE);
    EXPECT_EQ(t.cursor(), std::make_pair(1, 2)); // on "Windows"
    t.sendKeys({"Right", "Enter", "Down"});
    ASSERT_TRUE(t.waitForText(24, 1, "Configure the Pop-Up Prompt Box"));
    EXPECT_EQ(t.cursor(), std::make_pair(4, 14)); // on "Prompt Box"

    t.sendKeys({"F8"});
    ASSERT_TRUE(t.waitForText(25, 0, HINT_START));
    EXPECT_EQ(t.text(24, 0, 9), "F2 Scroll");
    t.sendKeys({"Right"});
    ASSERT_TRUE(t.waitForText(25, 0, "Preview: File Box |"));
    t.sendKeys({"Escape"});
    ASSERT_TRUE(t.waitForTextGone(25, 0, "Preview"));
    s = t.styled();
    EXPECT_EQ(cellAt(s, 25, 10).bg, ANSI_BLUE);
    EXPECT_EQ(t.cursor(), std::make_pair(4, 14));
    c.leave();
}

} // namespace
