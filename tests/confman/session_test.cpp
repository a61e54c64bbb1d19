// The program's session run headless: scripted keys in, screens out, and
// real files in a temporary directory.
#include "config_file/config_image.h"
#include "config_file/config_store.h"
#include "config_file/file_stamp.h"
#include "confman/exit_question.h"
#include "confman/kit/headless_console.h"
#include "confman/kit/key_codes.h"
#include "confman/main_menu.h"
#include "confman/screens/screens.h"
#include "confman/session.h"
#include "tests/support/default_config_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace {

using namespace kit;
using test_support::TempDir;

// Strips trailing spaces and leaves leading ones, so a row with nothing on it becomes "". The
// tests use that to show that a box has been taken down.
std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') {
        s.pop_back();
    }
    return s;
}

// A session on the default image, editing NAME in a fresh directory.
struct SessionFixture {
    // The members are built in the order they are declared, not in the order of this list: dir,
    // console, kit, image, session. The session takes its path from dir and is bound to image, and
    // kit is built on console, so those three have to stay ahead of their users.
    explicit SessionFixture(bool colour = true, const std::string& name = "j6.cfg")
        : console(colour), session{image, name, dir.file(name), false, 0, {}} {
        // Filled in after the session has been built from it. The session works on this same
        // image, which is why a test can change f.image later and find the change in the saved
        // file.
        confman::setDefaultConfiguration(image);
    }
    TempDir dir;
    HeadlessConsole console;
    Kit kit{console};
    confman::ConfigImage image;
    confman::Session session;

    // press() and check() just queue steps; they are played here, while the session reads its
    // keys. Whatever a check captures by reference therefore has to live until run() returns.
    int run() { return confman::runSession(kit, session); }
    // Writes the file as the session found it at start.
    void writeAsRead(const std::vector<unsigned char>& bytes) {
        // A failed ASSERT leaves this helper, not the test that called it, and readStamp then
        // keeps its old value.
        ASSERT_TRUE(test_support::writeFile(session.path, bytes));
        // Stamped after the write, so that a later save finds the file unchanged and does not ask
        // a second time.
        session.readStamp = confman::stampOf(session.path);
    }
    // Opens the exit question from the bar (End goes to "Exit").
    HeadlessConsole& toExitQuestion() { return console.press(key::END).press(key::ENTER); }
};

TEST(Session, TitleBoxForTwoSecondsThenTheBar) {
    SessionFixture f;
    // Looks at the screen while the title is still waiting; an ordinary check would come after the
    // bar has replaced it.
    f.console.checkDuringWait([](const Screen& s) {
        EXPECT_EQ(
            s.text(7, 17, 51), "╔" + [] {
                // The border character takes several bytes in UTF-8, so the line is built by
                // appending strings. 49 of them and two corners make 51 cells, from column 17 to
                // column 67.
                std::string line;
                for (int i = 0; i < 49; ++i) {
                    line += "═";
                }
                return line;
            }() + "╗");
        // An attribute byte holds the background in its high four bits and the foreground in its
        // low four: 0x1D is colour 13, bright magenta, on colour 1, blue.
        EXPECT_EQ(s.at(7, 17).attr, 0x1D); // border in attribute 17
        EXPECT_EQ(s.at(14, 67).attr, 0x1D);
        const std::pair<int, const char*> lines[] = {
            {9, "J.6 Configuration Manager"},
            {10, "Version 2.1(1)"},
            {11, "Brantlewick, Inc."},
            {12, "Configuration editor for the J.6 shell"},
        };
        for (const auto& [row, text] : lines) {
            const int length = static_cast<int>(std::string(text).size());
            // "J.6 Configuration Manager" has 25 characters: (47 - 25) / 2 = 11, so it starts at
            // column 30. An odd remainder goes to the right: the 14 characters of the version line
            // give 16 and column 35.
            const int column = 19 + (47 - length) / 2; // centred inside border and margins
            EXPECT_EQ(s.text(row, column, length), text);
            // A blank just before the text shows that it really begins at this column and is not
            // the tail of something longer.
            EXPECT_EQ(s.text(row, column - 1, 1), " ");
            EXPECT_EQ(s.at(row, column).attr, row == 11 ? 0x1D : 0x1F) << text;
        }
        EXPECT_EQ(trimmed(s.text(8, 18, 49)), "");
        EXPECT_EQ(s.at(8, 18).attr, 0x1F);
        EXPECT_EQ(s.at(0, 0), (Cell{' ', 0x07})); // cleared in attribute 0 around it
        EXPECT_EQ(s.at(24, 79), (Cell{' ', 0x07}));
        EXPECT_FALSE(s.cursor.visible);
    });
    f.console.check([&](const Screen& s) {
        EXPECT_GE(f.console.elapsed(), std::chrono::seconds(2));
        EXPECT_EQ(s.text(1, 2, 7), "Windows");
        EXPECT_EQ(s.at(0, 0), (Cell{' ', 0x17})); // the menus' screen is attribute 1
    });
    f.toExitQuestion().press('n');
    EXPECT_EQ(f.run(), 0);
    // Steps left over would mean that the session ended early and that checks were skipped without
    // failing.
    EXPECT_EQ(f.console.stepsLeft(), 0u);
}

TEST(Session, BarItemsAtTheirColumnsWithDescriptions) {
    struct BarCase {
        int column; // on the screen: the bar starts at column 1
        const char* text;
        const char* description;
    };
    // Each item starts four blanks after the end of the one before: "Windows" fills columns 2 to
    // 8, so "Pop-Up Boxes" starts at 2 + 7 + 4 = 13.
    const BarCase cases[] = {
        {2, "Windows", "Configure J.6 windows"},
        {13, "Pop-Up Boxes", "Configure J.6 Pop-Up Boxes"},
        {29, "Menus", "Configure J.6 Pull-Down Menus"},
        {38, "Banner", "Configure System Banner"},
        {48, "General", "Configure general parameters"},
        {59, "Exit", "Exit to DOS"},
    };
    SessionFixture f;
    for (const BarCase& c : cases) {
        // Runs during run(), when this loop is long over, so it carries its own copy of the case.
        f.console.check([c](const Screen& s) {
            const int length = static_cast<int>(std::string(c.text).size());
            EXPECT_EQ(s.text(1, c.column, length), c.text);
            for (int col = c.column; col < c.column + length; ++col) {
                EXPECT_EQ(s.at(1, col).attr, 0x47) << c.text; // highlighted: attribute 35
            }
            // The cells on both sides keep the bar's own attribute: the highlight covers the text
            // and nothing beside it.
            EXPECT_EQ(s.at(1, c.column - 1).attr, 0x71);
            EXPECT_EQ(s.at(1, c.column + length).attr, 0x71);
            EXPECT_EQ(trimmed(s.text(24, 1, 78)), c.description);
            EXPECT_EQ(s.at(24, 1).attr, 0x71);
            EXPECT_EQ(s.at(24, 78).attr, 0x71);
            EXPECT_EQ(s.at(24, 0).attr, 0x17);
        });
        // Moves the highlight on for the next case. The sixth press goes from "Exit" round to
        // "Windows", and End in toExitQuestion() works from there.
        f.console.press(key::RIGHT);
    }
    // The whole bar, once: all six items, with nothing else on the row.
    f.console.check([](const Screen& s) {
        std::string bar = "  Windows    Pop-Up Boxes    Menus    Banner    General    Exit";
        bar.resize(80, ' ');
        EXPECT_EQ(s.text(1), bar);
        EXPECT_EQ(s.at(1, 0).attr, 0x17);
        EXPECT_EQ(s.at(1, 1).attr, 0x71);
        EXPECT_EQ(s.at(1, 79).attr, 0x17);
    });
    f.toExitQuestion().press('N');
    f.run();
}

TEST(Session, PullDownsShowTheirItemsAndDescriptions) {
    struct PullCase {
        std::vector<int> keys; // from the bar's first item
        // Row, column, height, width. {2, 1, 7, 22} is five items between two border rows, with
        // its lower right corner at row 2 + 7 - 1 = 8 and column 1 + 22 - 1 = 22.
        Rect box;
        std::vector<std::string> items;
        std::vector<std::string> descriptions;
    };
    const PullCase cases[] = {
        {{key::ENTER},
         {2, 1, 7, 22},
         {"Panels", "Consultation", "Application Display", "Question", "Answer"},
         {"Configure the Panels windows", "Configure the Consultation window",
          "Configure the Display window", "Configure the Question window",
          "Configure the Answer window"}},
        {{key::RIGHT, key::ENTER},
         {2, 12, 7, 22},
         {"File Box", "Prompt Box", "Edit Box", "Confirmation Box", "Pull-Down Menu Box"},
         {"Configure the File Box", "Configure the Pop-Up Prompt Box",
          "Configure the Pop-Up Edit Box", "Configure the Pop-Up Confirmation Box",
          "Configure the Pull-Down Menu Box"}},
        {{'b'},
         {2, 37, 4, 10},
         {"Layout", "Text"},
         {"Configure the System Banner Layout", "Configure the System Banner Text"}},
    };
    // A fresh session for each case, because the keys are counted from the first bar item. 'b'
    // needs no Enter: the first letter both selects Banner and opens its pull-down.
    for (const PullCase& c : cases) {
        SessionFixture f;
        for (int k : c.keys) {
            f.console.press(k);
        }
        for (std::size_t i = 0; i < c.items.size(); ++i) {
            // i is copied because it has changed, and gone out of scope, by the time the check
            // runs. c can be a reference, as the table outlives run().
            f.console.check([&c, i](const Screen& s) {
                const Rect& b = c.box;
                EXPECT_EQ(s.text(b.row, b.column, 1), "┌");
                EXPECT_EQ(s.text(b.row + b.height - 1, b.column + b.width - 1, 1), "┘");
                EXPECT_EQ(s.at(b.row, b.column).attr, 0x17);
                for (std::size_t j = 0; j < c.items.size(); ++j) {
                    // The first item is on the row below the top border: in the box at row 2, item
                    // 2 is on row 2 + 1 + 2 = 5.
                    const int row = b.row + 1 + static_cast<int>(j);
                    EXPECT_EQ(trimmed(s.text(row, b.column + 1, b.width - 2)), " " + c.items[j]);
                    EXPECT_EQ(s.at(row, b.column + 2).attr, j == i ? 0x30 : 0x13) << c.items[j];
                }
                // Each description is padded to 62 characters before "ESC to Cancel".
                std::string description = c.descriptions[i];
                description.resize(62, ' ');
                // 62 columns of description and the 13 characters of "ESC to Cancel" make 75.
                EXPECT_EQ(s.text(24, 1, 75), description + "ESC to Cancel");
            });
            // After the last item it does not matter where this lands, since Esc follows.
            f.console.press(key::DOWN);
        }
        // Closes the pull-down, so that the End that follows moves along the bar and not within
        // the box.
        f.console.press(key::ESC);
        f.toExitQuestion().press('n');
        f.run();
        EXPECT_EQ(f.console.stepsLeft(), 0u);
    }
}

TEST(Session, MenuItemsCallTheirScreensAndReturnToTheMenu) {
    SessionFixture f;
    std::vector<std::string> opened;
    auto screen = [&opened](const char* name) {
        return [&opened, name] {
            opened.push_back(name);
            return STAY_IN_MENU;
        };
    };
    // The fixture leaves the actions empty. The ones filled in here are those that the keys below
    // reach; a key path to another item needs its own entry.
    confman::ScreenActions& a = f.session.actions;
    a.panels = screen("panels");
    a.answerWindow = screen("answer");
    a.menuBox = screen("menu box");
    a.pullDownMenus = screen("menus");
    a.bannerText = screen("banner text");
    a.general = screen("general");
    f.console.press(key::ENTER).press(key::ENTER);                 // Windows, Panels
    // The pull-down is still at its first item, Panels, so Up wraps round to the last one, Answer.
    f.console.press(key::UP).press(key::ENTER);                    // Answer
    // Right with a pull-down open closes it and opens the neighbour's; End then goes to the last
    // item there.
    f.console.press(key::RIGHT).press(key::END).press(key::ENTER); // Pull-Down Menu Box
    f.console.check([](const Screen& s) {
        // The pull-down stays open at the item after its screen returns.
        EXPECT_EQ(s.at(7, 14).attr, 0x30);
        EXPECT_EQ(s.text(7, 14, 18), "Pull-Down Menu Box");
    });
    // Menus has no pull-down, so Enter calls its screen directly.
    f.console.press(key::RIGHT).press(key::ENTER);                  // Menus
    // Moving on from Menus opens Banner's pull-down without an Enter, as the move began in an open
    // one. Down then goes from Layout to Text.
    f.console.press(key::RIGHT).press(key::DOWN).press(key::ENTER); // Banner, Text
    // 'g' chooses General from the bar by its first letter, with no Enter needed.
    f.console.press(key::ESC).press('g');                           // General
    f.toExitQuestion().press('n');
    EXPECT_EQ(f.run(), 0);
    // Comparing the whole list also catches a screen called twice, out of order or from the wrong
    // item.
    EXPECT_EQ(opened, (std::vector<std::string>{"panels", "answer", "menu box", "menus",
                                                "banner text", "general"}));
}

TEST(Session, ExitQuestionNamesTheFileAndBeepsAtOtherKeys) {
    SessionFixture f(true, "MY.CFG");
    const std::string question = "Do you want to save changes for 'MY.CFG' [y/n/Esc]? ";
    // Two borders and two margins around the text. The question is 52 characters with its final
    // blank, so the box is 56 wide and, starting at column 1, has its right border at column 56.
    const int width = static_cast<int>(question.size()) + 4;
    f.toExitQuestion();
    f.console.check([&](const Screen& s) {
        EXPECT_EQ(s.text(6, 1, 1), "╔");
        EXPECT_EQ(s.text(6, width, 1), "╗");
        EXPECT_EQ(s.text(7, 1, width), "║ " + question + " ║");
        EXPECT_EQ(s.text(8, width, 1), "╝");
        EXPECT_EQ(s.at(6, 1).attr, 0x71);
        EXPECT_EQ(s.at(7, 3).attr, 0x71);
        // The first cell beyond the right border still has the menus' attribute, so the box is no
        // wider than computed.
        EXPECT_EQ(s.at(7, width + 1).attr, 0x17);
        EXPECT_TRUE(s.cursor.visible);
        EXPECT_EQ(s.cursor.row, 7);
        // The text starts at column 3, so the cursor waits at 3 + 52 = 55, just after the
        // question's final blank.
        EXPECT_EQ(s.cursor.column, 3 + static_cast<int>(question.size()));
        EXPECT_EQ(f.console.beeps(), 0);
    });
    // Enter is among the refused keys: the question has no default answer. Each of the six gives
    // one beep.
    for (int other : {int{'x'}, key::ENTER, key::F1, int{' '}, int{'Z'}, key::DOWN}) {
        f.console.press(other);
    }
    f.console.check([&](const Screen& s) {
        EXPECT_EQ(f.console.beeps(), 6);
        EXPECT_EQ(s.text(7, 3, static_cast<int>(question.size())), question);
    });
    // Esc takes the box down and leaves everything as it was.
    f.console.press(key::ESC).check([&](const Screen& s) {
        EXPECT_EQ(f.session.quitRequested, 0);
        EXPECT_EQ(trimmed(s.text(7)), "");
        EXPECT_EQ(s.at(7, 3).attr, 0x17);
        EXPECT_FALSE(s.cursor.visible);
        EXPECT_EQ(s.at(1, 59).attr, 0x47); // back on the bar, at "Exit"
    });
    // The highlight has stayed on "Exit", so Enter alone brings the question back.
    f.console.press(key::ENTER).press('n');
    EXPECT_EQ(f.run(), 0);
    EXPECT_EQ(f.console.beeps(), 6);
    EXPECT_TRUE(f.dir.names().empty()); // N writes nothing
    // The screen is cleared in attribute 0 at the end.
    EXPECT_EQ(f.console.shown().at(7, 3), (Cell{' ', 0x07}));
    EXPECT_FALSE(f.console.shown().cursor.visible);
}

TEST(Session, AnswersAtTheExitQuestion) {
    struct AnswerCase {
        int key;
        bool saved;
    };
    const AnswerCase cases[] = {{'y', true}, {'Y', true}, {'n', false}, {'N', false}};
    for (const AnswerCase& c : cases) {
        SessionFixture f;
        // An edit in memory, to see what the file gets.
        f.image.record.bytes()[100] ^= 0x5A;
        const std::vector<unsigned char> before = {1, 2, 3};
        // Without a matching stamp, Y would ask whether to save over another program's file, and
        // the script has no answer for that.
        f.writeAsRead(before);
        f.toExitQuestion().press(c.key);
        EXPECT_EQ(f.run(), 0);
        EXPECT_EQ(f.session.quitRequested, 1);
        EXPECT_EQ(f.console.beeps(), 0);
        // The listing must hold this one name, so a save may not leave a temporary file or a
        // backup beside it.
        EXPECT_EQ(f.dir.names(), std::vector<std::string>{"j6.cfg"});
        const std::vector<unsigned char> after = test_support::readFile(f.session.path);
        if (c.saved) {
            std::vector<unsigned char> expected = test_support::defaultFileBytes();
            // The record follows two leading bytes in the file, so record byte 100 is file byte
            // 102. The XOR with a nonzero value changes the byte whatever its default is.
            expected[2 + 100] ^= 0x5A;
            EXPECT_EQ(after, expected) << static_cast<char>(c.key);
        } else {
            EXPECT_EQ(after, before) << static_cast<char>(c.key);
        }
    }
}

TEST(Session, FailedSaveShowsWhyAndKeepsTheProgramInTheMenu) {
    SessionFixture f(true, "NOWHERE/X.CFG");
    // The name shown and the path written are separate fields: messages use the name in capitals,
    // the save uses this path. A missing directory stops even root, which a read-only one would
    // not.
    f.session.path = f.dir.file("nowhere/x.cfg"); // a directory that does not exist
    f.image.record.bytes()[100] ^= 0x5A;
    f.toExitQuestion().press('y');
    f.console.check([&](const Screen& s) {
        std::string box;
        // The message wraps inside the box. Joining the trimmed rows with single blanks turns it
        // back into one line that find() can search, wherever the breaks fall.
        for (int r = 11; r < 23; ++r) {
            box += trimmed(s.text(r, 15, 49)) + " ";
        }
        EXPECT_NE(box.find("'NOWHERE/X.CFG' could not be saved: No such file or directory."),
                  std::string::npos)
            << box;
        EXPECT_NE(box.find("Press any key to continue."), std::string::npos) << box;
        EXPECT_EQ(box.find('?'), std::string::npos) << box; // the breaks stay breaks
        EXPECT_EQ(s.text(10, 13, 1), "╔");
        EXPECT_EQ(s.at(11, 15).attr, 0x71);
        // A failed save cancels the exit as well; otherwise the edits would be lost with the
        // program.
        EXPECT_EQ(f.session.quitRequested, 0);
    });
    f.console.press('x').check([&](const Screen& s) {
        // Back in the menu, the box gone, the edit still in memory.
        EXPECT_EQ(trimmed(s.text(11)), "");
        EXPECT_EQ(s.at(1, 59).attr, 0x47);
        EXPECT_EQ(f.image.record.bytes()[100], test_support::defaultFileBytes()[102] ^ 0x5A);
    });
    f.console.press(key::ENTER).press('n');
    EXPECT_EQ(f.run(), 0);
    EXPECT_EQ(f.console.beeps(), 0);
    EXPECT_TRUE(f.dir.names().empty());
}

// The text of a two-line question, its lines joined (its widest line is 72
// columns).
std::string questionShown(const Screen& s) {
    // Rejoins a question that was broken at a blank. It reads rows 7 and 8 and no others, so a
    // question wrapped onto a third row would come back cut short.
    return trimmed(s.text(7, 3, 72)) + " " + trimmed(s.text(8, 3, 72));
}

// Another program saved the file after it was read: Y at the exit question
// asks again before writing over that save.
TEST(Session, ASaveOverAnotherProgramsSaveIsAskedFirst) {
    const std::vector<unsigned char> read = {1, 2, 3};
    const std::vector<unsigned char> other = {4, 5, 6, 7};
    std::vector<unsigned char> ours = test_support::defaultFileBytes();
    ours[2 + 100] ^= 0x5A;
    const std::string asked =
        "'j6.cfg' was changed by another program since it was read. Save over it [y/n]?";
    // The second question depends on the file found at Y. One that changed or newly appeared is
    // asked about; one that is gone is simply written again, since there is nothing to lose.
    const struct {
        const char* what;
        bool existedAtStart;
        bool changed; // the file there at Y is another program's
        int answer;   // at the second question; 0: none is asked
        bool saved;
    } cases[] = {
        {"unchanged", true, false, 0, true},
        {"changed, Y", true, true, 'y', true},
        {"changed, N", true, true, 'n', false},
        {"changed, Esc", true, true, key::ESC, false},
        {"made since the start, N", false, true, 'N', false},
        {"gone since the start", true, false, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SessionFixture f;
        f.image.record.bytes()[100] ^= 0x5A;
        // Otherwise readStamp stays as the fixture left it, which stands for a file that was not
        // there at the start.
        if (c.existedAtStart) {
            f.writeAsRead(read);
        }
        // These changes come after the stamp but before run(). That is enough to imitate another
        // program at work during the session, because the save compares the file with the stamp.
        if (c.changed) {
            // A different size and a later time, as another save leaves it.
            ASSERT_TRUE(test_support::writeFile(f.session.path, other));
        } else if (std::string(c.what) == "gone since the start") {
            ASSERT_EQ(::unlink(f.session.path.c_str()), 0);
        }
        f.toExitQuestion().press('y');
        if (c.answer != 0) {
            f.console.check([&](const Screen& s) {
                EXPECT_EQ(questionShown(s), asked);
                EXPECT_EQ(s.text(6, 1, 1), "╔");
                EXPECT_EQ(test_support::readFile(f.session.path), other) << "nothing written yet";
            });
            f.console.press('x').check(
                [&](const Screen&) { EXPECT_EQ(f.console.beeps(), 1); }); // not an answer
            f.console.press(c.answer);
        }
        // Refusing the second question also cancels the exit, so the script has to leave again
        // with N. That is why quitRequested is 1 in all the cases at the end.
        if (!c.saved) {
            f.console.check([&](const Screen& s) {
                EXPECT_EQ(f.session.quitRequested, 0);
                EXPECT_EQ(trimmed(s.text(7)), "");
                EXPECT_EQ(s.at(1, 59).attr, 0x47); // back on the bar, at "Exit"
                EXPECT_EQ(f.image.record.bytes()[100], ours[2 + 100]) << "the edit is kept";
            });
            f.console.press(key::ENTER).press('n');
        }
        EXPECT_EQ(f.run(), 0);
        EXPECT_EQ(f.session.quitRequested, 1);
        // The cases that do not save all have another program's file in place, so that file, and
        // not the one first read, is what must survive.
        EXPECT_EQ(test_support::readFile(f.session.path), c.saved ? ours : other);
        EXPECT_EQ(f.dir.names(), std::vector<std::string>{"j6.cfg"});
    }
}

// A save over a FIFO, a device or a socket would put a plain file in its
// place: refused with the box, the program going on.
TEST(Session, ASaveOverWhatIsNotARegularFileIsRefused) {
    SessionFixture f;
    ASSERT_EQ(::mkfifo(f.session.path.c_str(), 0644), 0);
    // Stamped as it now is, so that no question about a changed file comes up and the refusal
    // rests on the kind of file alone.
    f.session.readStamp = confman::stampOf(f.session.path);
    f.toExitQuestion().press('y');
    f.console.check([&](const Screen& s) {
        std::string box;
        for (int r = 11; r < 23; ++r) {
            box += trimmed(s.text(r, 15, 49)) + " ";
        }
        EXPECT_NE(box.find("'j6.cfg' could not be saved: it is not a regular file."),
                  std::string::npos)
            << box;
        EXPECT_EQ(f.session.quitRequested, 0);
    });
    f.console.press('x').press(key::ENTER).press('n');
    EXPECT_EQ(f.run(), 0);
    struct stat info {};
    // lstat looks at the path itself without following a link, so this shows that the FIFO was not
    // replaced.
    ASSERT_EQ(::lstat(f.session.path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST(Session, FileNameIsShownInTheScreensCharacterSet) {
    SessionFixture f(true, "CAF\xC3\x89\xE2\x82\xAC\xFF.CFG"); // É, then €, then a bad byte
    f.toExitQuestion().check([](const Screen& s) {
        // The count is in screen cells, not bytes: É takes one, and the three bytes of € become a
        // single '?', as does the bad byte.
        EXPECT_EQ(s.text(7, 3, 46), "Do you want to save changes for 'CAFÉ??.CFG' [");
        // The text starts at column 3; 33 characters up to the opening quote and the three of
        // "CAF" put É at column 39.
        EXPECT_EQ(s.at(7, 39).ch, 0x90); // É in code page 437
    });
    f.console.press('n');
    f.run();
}

TEST(Session, LongFileNameWrapsTheQuestionInsideTheScreen) {
    // With ".CFG" and its quotes the name takes 66 columns, too many to share a row with the words
    // before or after it, so the question fills rows 7 to 9.
    const std::string name(60, 'A');
    SessionFixture f(true, name + ".CFG");
    f.toExitQuestion().check([&](const Screen& s) {
        std::string shown;
        for (int r = 7; r < 10; ++r) {
            EXPECT_EQ(s.text(r, 1, 1), "║") << r;
            const std::string row = s.text(r, 3, 74);
            // The box may be narrower than the 74 cells read, so the row is cut at its right
            // border. Where no border is found, find() gives npos and substr() keeps the whole
            // row.
            shown += trimmed(row.substr(0, row.find("║"))) + " ";
        }
        // Both sides are trimmed because the question itself ends in a blank.
        EXPECT_EQ(trimmed(shown), trimmed(confman::exitQuestionText(name + ".CFG")));
        EXPECT_EQ(s.text(10, 1, 1), "╚");
        EXPECT_LT(s.cursor.column, 80);
        EXPECT_EQ(s.cursor.row, 9);
    });
    f.console.press('n');
    f.run();
}

TEST(Session, VideoModeAndNoColor) {
    struct ModeCase {
        bool colour;  // the console has colour
        bool noColor; // "/NOCOLOR" given
        int mode;     // while the menus run
        bool monochrome;
        std::uint8_t bar;
        int modeAtExit;
    };
    // Just the second case changes mode: a colour console told to do without colour runs in black
    // and white and is put back in its colour mode at the end. A monochrome console stays in its
    // one mode with or without the option.
    const ModeCase cases[] = {
        {true, false, VIDEO_MODE_COLOUR80, false, 0x71, VIDEO_MODE_COLOUR80},
        {true, true, VIDEO_MODE_BW80, true, MONO_REVERSE, VIDEO_MODE_COLOUR80},
        {false, false, VIDEO_MODE_MONO, true, MONO_REVERSE, VIDEO_MODE_MONO},
        {false, true, VIDEO_MODE_MONO, true, MONO_REVERSE, VIDEO_MODE_MONO},
    };
    for (const ModeCase& c : cases) {
        SessionFixture f(c.colour);
        // Set before run(), which is when the session chooses its video mode.
        f.session.noColor = c.noColor;
        f.console.check([&](const Screen& s) {
            EXPECT_EQ(f.kit.videoMode(), c.mode);
            EXPECT_EQ(f.console.shownMonochrome(), c.monochrome);
            EXPECT_EQ(s.at(1, 1).attr, c.bar);
        });
        f.toExitQuestion().press('n');
        f.run();
        EXPECT_EQ(f.kit.videoMode(), c.modeAtExit);
    }
}

TEST(Session, KeysTypedDuringTheTitleAreKept) {
    SessionFixture f;
    // The early keys must neither shorten the title nor be lost: two seconds still pass, and then
    // Right and Enter act on the bar.
    f.console.pressEarly(key::RIGHT).pressEarly(key::ENTER).check([&](const Screen& s) {
        EXPECT_GE(f.console.elapsed(), std::chrono::seconds(2));
        EXPECT_EQ(s.text(3, 14, 8), "File Box"); // the second pull-down is open
    });
    f.console.press(key::ESC);
    f.toExitQuestion().press('n');
    f.run();
    EXPECT_EQ(f.console.stepsLeft(), 0u);
}

// A terminal that goes away once its keys are used up: reads then give
// nothing at once, as the terminal adapter's do after it has stopped.
class VanishingConsole final : public Console {
  public:
    explicit VanishingConsole(std::deque<int> keys) : keys_(std::move(keys)) {}
    bool hasColour() const override { return true; }
    void present(const Screen&, bool) override {}
    std::optional<int> readKey(int) override {
        // Counts empty reads too, which is what exposes a loop that goes on asking a dead
        // terminal.
        ++reads;
        if (keys_.empty()) {
            return std::nullopt;
        }
        const int key = keys_.front();
        keys_.pop_front();
        return key;
    }
    void beep() override {}
    // Each call moves the clock on by 10 ms, so the two-second title is over after about 200 calls
    // and no real time is spent waiting.
    Clock::time_point now() override { return now_ += std::chrono::milliseconds(10); }
    // Already true once the last key has been handed out, before any read has come back empty.
    bool stopped() const override { return keys_.empty(); }
    int reads = 0;

  private:
    std::deque<int> keys_;
    Clock::time_point now_{};
};

TEST(Session, AVanishedTerminalEndsTheSessionWithoutSavingOrSpinning) {
    TempDir dir;
    // The Panels screen open, its first colour stepped, then the terminal is gone.
    VanishingConsole console({key::ENTER, key::ENTER, key::F2});
    Kit kit(console);
    confman::ConfigImage image;
    confman::setDefaultConfiguration(image);
    // Copied after the defaults are set and before the run, to compare with afterwards.
    const confman::ConfigImage before = image;
    // The real screens are needed here, not empty actions: the second Enter has to open Panels for
    // F2 to have a colour to change.
    confman::Session session{image, "j6.cfg", dir.file("j6.cfg"),
                             false, 0,        confman::configurationScreens(kit, image)};
    // The session ends normally although nobody answered an exit question.
    EXPECT_EQ(confman::runSession(kit, session), 0);
    EXPECT_LT(console.reads, 1000); // the two-second title, the keys, and no spinning
    EXPECT_TRUE(std::equal(image.record.bytes().begin(), image.record.bytes().end(),
                           before.record.bytes().begin())); // the screen was abandoned
    EXPECT_TRUE(dir.names().empty());
}

} // namespace
