// The menu editor in the real program in a real terminal (a tmux pane of
// 80 x 25): reached from the main bar, edited with the keys a user presses,
// and its change found in the saved file.
#include "config_file/config_image.h"
#include "config_file/config_store.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_driver.h"

#include <gtest/gtest.h>

namespace {

using test_support::TempDir;
using test_support::TmuxDriver;

const std::string CONFMAN = CONFMAN_PATH;

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') {
        s.pop_back();
    }
    return s;
}

TEST(MenuEditorTerminal, EditAnEntryInsertOneAndFindBothInTheSavedFile) {
    TempDir dir;
    TmuxDriver t(dir.path(), CONFMAN, {});
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.waitForText(1, 2, "Windows"));

    t.sendKeys({"m"}); // the only item beginning with M: "Menus"
    ASSERT_TRUE(t.waitForText(4, 2, "Title: Execution"));
    EXPECT_EQ(t.text(1, 2, 43), "Next    Edit     Create     Delete     Quit");
    EXPECT_EQ(trimmed(t.lines()[24]), " View next pull-down menu");
    EXPECT_EQ(t.text(5, 4, 12), "┌Menu Entry─");
    EXPECT_EQ(t.text(6, 2, 23), "1 │abort consultation .");
    EXPECT_EQ(t.text(22, 76, 3), "──┘");

    t.sendKeys({"n"});
    ASSERT_TRUE(t.waitForText(4, 2, "Title: Knowledge Base"));
    t.sendKeys({"n"});
    ASSERT_TRUE(t.waitForText(4, 2, "Title: Cache"));
    EXPECT_EQ(t.text(7, 5, 20), "reset all entries   ");

    // Edit, down through the header to the entry list, row 1: F2.
    t.sendKeys({"e"});
    ASSERT_TRUE(t.waitForText(24, 22, "Press F1 for Help, F10 to Accept"));
    t.sendKeys({"Enter", "Enter", "Enter", "Down"});
    ASSERT_TRUE(t.waitForText(23, 1, "Press to F2 edit this menu entry"));
    t.sendKeys({"F2"});
    ASSERT_TRUE(t.waitForText(10, 11, "Menu Entry: reset all entries"));
    t.sendKeys({"Enter", "Enter", "Enter"});
    ASSERT_TRUE(t.waitForText(23, 1, "Enter an J.6 command string."));
    t.sendKeys({"F5"});
    t.sendKeys({"reset --all"}, true);
    ASSERT_TRUE(t.waitForText(14, 23, "reset --all"));
    t.sendKeys({"F10"});
    ASSERT_TRUE(t.waitForText(7, 58, "reset --all"));
    EXPECT_EQ(t.text(9, 4, 1), "│"); // the table is back where the form stood

    // F3 on the same row: a new "No prompt" entry right under it.
    t.sendKeys({"F3"});
    ASSERT_TRUE(t.waitForText(8, 26, "No prompt"));
    EXPECT_EQ(t.text(8, 5, 20), std::string(20, ' '));
    EXPECT_EQ(t.text(9, 5, 20), "reset an expression ");
    EXPECT_EQ(t.text(14, 2, 1), "9");
    t.sendKeys({"F10"});
    ASSERT_TRUE(t.waitForTextGone(24, 22, "Press F1 for Help"));

    t.sendKeys({"q"});
    ASSERT_TRUE(t.waitForText(1, 2, "Windows"));
    t.sendKeys({"e"}); // "Exit"
    ASSERT_TRUE(t.waitForText(7, 3, "Do you want to save changes"));
    t.sendKeys({"y"});
    EXPECT_EQ(t.waitForExit(), 0);

    confman::ConfigImage saved;
    ASSERT_EQ(confman::loadStatus(confman::loadConfiguration(saved, dir.file("j6.cfg"))),
              confman::LoadStatus::LOADED);
    confman::ConfigImage defaults;
    confman::setDefaultConfiguration(defaults);
    ASSERT_EQ(saved.menus.size(), 4u);
    const std::vector<confman::CmdMenu>& cache = saved.menus[2].entries;
    ASSERT_EQ(cache.size(), 9u);
    EXPECT_EQ(cache[1].title(), "reset all entries");
    EXPECT_EQ(cache[1].command(), "reset --all");
    EXPECT_EQ(cache[2].title(), "");
    EXPECT_EQ(cache[2].promptType(), 1);
    EXPECT_EQ(cache[2].command(), "");
    EXPECT_EQ(cache[3].title(), "reset an expression");
    for (std::size_t i = 0; i < cache.size(); ++i) {
        EXPECT_EQ(cache[i].orderNumber(), static_cast<int>(i + 1));
    }
    for (std::size_t m : {0u, 1u, 3u}) {
        ASSERT_EQ(saved.menus[m].entries.size(), defaults.menus[m].entries.size());
        for (std::size_t i = 0; i < saved.menus[m].entries.size(); ++i) {
            EXPECT_TRUE(std::ranges::equal(saved.menus[m].entries[i].bytes(),
                                           defaults.menus[m].entries[i].bytes()));
        }
    }
}

} // namespace
