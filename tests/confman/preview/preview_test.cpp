// The preview (F8) and the exit's dropped-text box, headless: the session
// runs on the scripted console, on the default image or a changed one.
#include "common/le_bytes.h"
#include "config_file/config_image.h"
#include "config_file/config_record_layout.h"
#include "config_file/config_store.h"
#include "config_file/screen_model.h"
#include "confman/exit_question.h"
#include "confman/kit/headless_console.h"
#include "confman/kit/key_codes.h"
#include "confman/menu_editor/menu_editor.h"
#include "confman/preview/picture_paint.h"
#include "confman/preview/preview.h"
#include "confman/screens/screens.h"
#include "confman/session.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace kit;
using confman::ConfigImage;
using confman::Overlay;
using confman::OverlayKind;
using confman::ScreenPicture;
using test_support::TempDir;

namespace rec = confman::record_layout;
namespace win = confman::window_layout;

// The answer window's starting row, and a word of the banner, through the record's fields.
int answerStartRow(const ConfigImage& image) {
    return le::getS16(image.record.bytes(), layout::within(rec::ANSWER_WINDOW, win::START_ROW));
}
void setAnswerStartRow(ConfigImage& image, int row) {
    le::putS16(image.record.bytes(), layout::within(rec::ANSWER_WINDOW, win::START_ROW),
               static_cast<std::int16_t>(row));
}
void setBannerWord(ConfigImage& image, confman::RecordField at, int value) {
    le::putS16(image.record.bytes(), layout::within(rec::BANNER, at),
               static_cast<std::int16_t>(value));
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') {
        s.pop_back();
    }
    return s;
}

// The text of the row under the screen, as a terminal of 26 rows shows it.
std::string below(const Screen& s) {
    return trimmed(s.below);
}

// A session on the default image (or a changed one) on a console of `rows` rows.
struct PreviewFixture {
    explicit PreviewFixture(int rows = SCREEN_ROWS, bool colour = true)
        : console(colour, rows), session{image, "j6.cfg", dir.file("j6.cfg"), !colour, 0, {}} {
        confman::setDefaultConfiguration(image);
        confman::ScreenActions actions;
        actions.pullDownMenus = [this] { return confman::editPullDownMenus(kit, image); };
        session.actions = confman::configurationScreens(kit, image, actions);
    }
    TempDir dir;
    HeadlessConsole console;
    Kit kit{console};
    ConfigImage image;
    confman::Session session;

    // Leaves through Exit and N (the bar must be up).
    void exitWithoutSaving() { console.press(key::END).press(key::ENTER).press('n'); }
    int run() { return confman::runSession(kit, session); }
};

// True when rows [0, rows) of the shown screen hold exactly the picture's
// cells in their colours.
::testing::AssertionResult showsPicture(const Screen& s, const ScreenPicture& picture,
                                        int rows = SCREEN_ROWS, bool monochrome = false) {
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < SCREEN_COLUMNS; ++c) {
            const confman::ScreenCell& cell = picture.at(r, c);
            const Cell expected{cell.character, confman::cellAttribute(cell, monochrome)};
            if (s.at(r, c) != expected) {
                return ::testing::AssertionFailure()
                       << "cell " << r << "," << c << " is '" << s.text(r, c, 1) << "' attr "
                       << int(s.at(r, c).attr) << ", the picture has attr " << int(expected.attr);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(Preview, FromTheBarItShowsTheScreenAndGivesBackTheMenuCellForCell) {
    // With 25 rows the hint stands over the message line until the first
    // key; with 26 it has the row under the screen for as long as the
    // preview is up.
    for (const int rows : {25, 26}) {
        PreviewFixture f(rows);
        const ScreenPicture picture = confman::drawScreen(f.image);
        Screen before;
        f.console.press(key::RIGHT).check([&before](const Screen& s) { before = s; });
        f.console.press(key::F8).check([&](const Screen& s) {
            EXPECT_TRUE(showsPicture(s, picture, rows == 25 ? 24 : 25)) << rows;
            const std::string hint = rows == 25 ? trimmed(s.text(24)) : below(s);
            EXPECT_EQ(hint, "Preview: Screen | Left/Right: overlays  L: findings  Esc: back");
            EXPECT_FALSE(s.cursor.visible);
        });
        // Round the overlays and back to the base screen: the message line shows.
        f.console.press(key::LEFT).press(key::RIGHT).check([&](const Screen& s) {
            EXPECT_TRUE(showsPicture(s, picture)) << rows;
        });
        f.console.press(key::ESC).check([&before](const Screen& s) { EXPECT_EQ(s, before); });
        // F8 leaves the preview as Esc does.
        f.console.press(key::F8).press(key::F8).check(
            [&before](const Screen& s) { EXPECT_EQ(s, before); });
        f.exitWithoutSaving();
        EXPECT_EQ(f.run(), 0);
        EXPECT_EQ(f.console.stepsLeft(), 0u);
        EXPECT_EQ(f.console.beeps(), 0);
    }
}

TEST(Preview, StepsThroughEveryOverlayInOrderAndRoundAgain) {
    PreviewFixture f(26);
    const std::vector<std::pair<std::optional<Overlay>, std::string>> steps = {
        {Overlay{OverlayKind::FILE_BOX}, "File Box"},
        {Overlay{OverlayKind::PROMPT_BOX}, "Prompt Box"},
        {Overlay{OverlayKind::EDIT_BOX}, "Edit Box"},
        {Overlay{OverlayKind::CONFIRMATION_BOX}, "Confirmation Box"},
        {Overlay{OverlayKind::MENU, 0}, "Menu 1 Execution"},
        {Overlay{OverlayKind::MENU, 1}, "Menu 2 Knowledge Base"},
        {Overlay{OverlayKind::MENU, 2}, "Menu 3 Cache"},
        {Overlay{OverlayKind::MENU, 3}, "Menu 4 Tracing"},
        {Overlay{OverlayKind::BANNER}, "Banner"},
        {Overlay{OverlayKind::CONSULTATION}, "Consultation colours"},
        {std::nullopt, "Screen"},
    };
    f.console.press(key::F8);
    for (const auto& [overlay, title] : steps) {
        f.console.press(key::RIGHT).check([&, overlay = overlay, title = title](const Screen& s) {
            EXPECT_EQ(below(s).substr(0, 9 + title.size() + 2), "Preview: " + title + " |");
            EXPECT_TRUE(showsPicture(s, confman::drawScreen(f.image, overlay))) << title;
        });
    }
    // Left from the base screen goes to the last overlay; Home back to the base.
    f.console.press(key::LEFT).check([](const Screen& s) {
        EXPECT_EQ(below(s).substr(0, 30), "Preview: Consultation colours ");
    });
    f.console.press(key::HOME).check(
        [](const Screen& s) { EXPECT_EQ(below(s).substr(0, 17), "Preview: Screen |"); });
    f.console.press('x').press(key::ESC); // a key the preview does not know beeps
    f.exitWithoutSaving();
    f.run();
    EXPECT_EQ(f.console.beeps(), 1);
    EXPECT_EQ(f.console.stepsLeft(), 0u);
}

// Windows, Answer; then Enter to "Starting Row:" (the ninth field: no scroll
// size on this screen), cleared and typed but not yet left.
void typeAnswerStartRow(HeadlessConsole& console, const char* row) {
    console.press(key::ENTER).press(key::DOWN).press(key::DOWN).press(key::DOWN).press(key::DOWN);
    console.press(key::ENTER);
    for (int i = 0; i < 8; ++i) {
        console.press(key::ENTER);
    }
    console.press(key::F5).type(row);
}

TEST(Preview, AScreenDrawsTheValuesBeingTypedWithItsWindowMarked) {
    PreviewFixture f(26);
    ConfigImage typed = f.image;
    setAnswerStartRow(typed, 3);
    const ScreenPicture picture = confman::drawScreen(typed);
    const confman::ScreenRect* window = picture.findRect("answerWindow");
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->row, 3);

    typeAnswerStartRow(f.console, "3");
    Screen editing;
    f.console.check([&editing](const Screen& s) {
        EXPECT_EQ(s.text(18, 20, 2), "3 ");
        editing = s;
    });
    f.console.press(key::F8).check([&](const Screen& s) {
        // Outside the marked outline the typed row's picture, cell for cell.
        const confman::ScreenCell& corner = picture.at(window->row, window->column);
        EXPECT_EQ(s.at(3, window->column).ch, corner.character);
        EXPECT_NE(s.at(3, window->column).attr, confman::cellAttribute(corner, false));
        const int inside = window->column + 2;
        EXPECT_EQ(s.at(5, inside).attr, confman::cellAttribute(picture.at(5, inside), false));
        EXPECT_EQ(s.text(0, 0, 10), " Execution");
        EXPECT_EQ(below(s).substr(0, 17), "Preview: Screen |");
    });
    // M takes the mark away: then every cell is the picture's.
    f.console.press('m').check([&](const Screen& s) { EXPECT_TRUE(showsPicture(s, picture)); });
    // Back: the field, its typed text and the cursor as they were.
    f.console.press(key::ESC).check([&editing](const Screen& s) { EXPECT_EQ(s, editing); });
    f.console.press(key::F10).press(key::ESC);
    f.exitWithoutSaving();
    f.run();
    EXPECT_EQ(answerStartRow(f.image), 3);
    EXPECT_EQ(f.console.stepsLeft(), 0u);
}

TEST(Preview, AValueThatIsRefusedIsDrawnAsStoredAndTheHintSaysSo) {
    PreviewFixture f(26);
    const ScreenPicture stored = confman::drawScreen(f.image);
    typeAnswerStartRow(f.console, "30");
    f.console.press(key::F8).check([&](const Screen& s) {
        EXPECT_EQ(below(s), "Preview: Screen | drawn as stored: Starting Row | Arrows, L, Esc");
        const confman::ScreenRect* window = stored.findRect("answerWindow");
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(s.at(window->row, window->column).ch,
                  stored.at(window->row, window->column).character);
    });
    f.console.press(key::ESC).press(key::F5).type("5").press(key::F10).press(key::ESC);
    f.exitWithoutSaving();
    f.run();
    EXPECT_EQ(answerStartRow(f.image), 5);
}

TEST(Preview, TheHintEndsWithTheKeysWhateverComesBefore) {
    const std::string keys = " | Left/Right: overlays  L: findings  Esc: back";
    const std::string longTitle = "Menu 1 " + std::string(60, 'T');
    struct HintCase {
        std::string overlay;
        std::vector<std::string> notTaken;
        std::string hint;
    };
    const HintCase cases[] = {
        {"File Box", {}, "Preview: File Box" + keys},
        {"Screen",
         {"Height: ", "Width: "},
         "Preview: Screen | drawn as stored: Height, Width | "
         "Arrows, L, Esc"},
        {longTitle, {}, ("Preview: " + longTitle).substr(0, 63) + " | Arrows, L, Esc"},
    };
    for (const HintCase& c : cases) {
        EXPECT_EQ(confman::previewHint(c.overlay, c.notTaken), c.hint);
        EXPECT_LE(confman::previewHint(c.overlay, c.notTaken).size(), 80u);
    }
}

TEST(Preview, APopUpBoxScreenOpensOnItsBox) {
    PreviewFixture f(26);
    f.console.press(key::RIGHT).press(key::ENTER).press(key::ENTER); // Pop-Up Boxes, File Box
    f.console.press(key::F8).check(
        [&](const Screen& s) { EXPECT_EQ(below(s).substr(0, 19), "Preview: File Box |"); });
    f.console.press(key::ESC).press(key::F10).press(key::ESC);
    f.exitWithoutSaving();
    f.run();
    EXPECT_EQ(f.console.stepsLeft(), 0u);
}

TEST(Preview, BannerTextDrawsTheLineBeingTyped) {
    PreviewFixture f(26);
    setBannerWord(f.image, win::START_ROW, 3);
    setBannerWord(f.image, win::START_COLUMN, 10);
    setBannerWord(f.image, win::WIDTH, 30);
    setBannerWord(f.image, win::HEIGHT, 5);
    ConfigImage typed = f.image;
    typed.setBannerText(0, "Hi");
    const ScreenPicture picture = confman::drawScreen(typed, Overlay{OverlayKind::BANNER});
    f.console.press('b').press('t').type("Hi").press(key::F8).check([&](const Screen& s) {
        EXPECT_EQ(below(s).substr(0, 17), "Preview: Banner |");
        const confman::ScreenRect* rect = picture.findRect("banner");
        ASSERT_NE(rect, nullptr);
        // Inside the marked outline, the picture with the typed line.
        for (int r = rect->row + 1; r < rect->row + rect->height - 1; ++r) {
            for (int c = rect->column + 1; c < rect->column + rect->width - 1; ++c) {
                EXPECT_EQ(s.at(r, c).ch, picture.at(r, c).character) << r << "," << c;
            }
        }
    });
    f.console.press(key::ESC).press(key::F10).press(key::ESC);
    f.exitWithoutSaving();
    f.run();
    EXPECT_EQ(f.image.bannerText(0), "Hi");
    EXPECT_EQ(f.console.stepsLeft(), 0u);
}

TEST(Preview, TheMenuEditorOpensTheShownMenuWithTheTitleBeingTyped) {
    PreviewFixture f(26);
    ConfigImage typed = f.image;
    typed.menus[0].header.setTitle("Run");
    typed.menus[0].header.setTitleWidth(5);
    const ScreenPicture picture = confman::drawScreen(typed, Overlay{OverlayKind::MENU, 0});
    const int column = f.image.menus[0].header.column();

    Screen editor;
    f.console.press('m').check([&editor](const Screen& s) { editor = s; });
    f.console.press(key::F8).check(
        [](const Screen& s) { EXPECT_EQ(below(s).substr(0, 27), "Preview: Menu 1 Execution |"); });
    f.console.press(key::ESC).check([&editor](const Screen& s) { EXPECT_EQ(s, editor); });
    f.console.press('e').press(key::F5).type("Run").press(key::F8).check([&](const Screen& s) {
        EXPECT_EQ(below(s).substr(0, 21), "Preview: Menu 1 Run |");
        EXPECT_EQ(s.text(0, column, 5), " Run "); // a title takes its length plus 2
        // Below the menu line, the open pull-down as the picture has it.
        EXPECT_EQ(s.text(3, 0, 40), [&] {
            std::string row;
            for (int c = 0; c < 40; ++c) {
                Screen one;
                one.put(0, 0, Cell{picture.at(3, c).character, 0x07});
                row += one.text(0, 0, 1);
            }
            return row;
        }());
    });
    // Esc leaves the preview, then the edit (storing the title), then 'q' quits.
    f.console.press(key::ESC).press(key::ESC).press('q');
    f.exitWithoutSaving();
    f.run();
    EXPECT_EQ(f.image.menus[0].header.title(), "Run");
    EXPECT_EQ(f.console.stepsLeft(), 0u);
}

TEST(Preview, LListsTheLayoutFindingsUntilEsc) {
    PreviewFixture f(26);
    Screen preview;
    f.console.press(key::F8).check([&preview](const Screen& s) { preview = s; });
    // The default Answer window ends past the last column.
    f.console.press('l').check(
        [](const Screen& s) { EXPECT_EQ(s.text(3, 4, 13), "answerWindow:"); });
    f.console.press(key::ESC).check([&preview](const Screen& s) { EXPECT_EQ(s, preview); });
    f.console.press(key::ESC);
    f.exitWithoutSaving();
    f.run();
    EXPECT_EQ(f.console.stepsLeft(), 0u);
}

TEST(Preview, NoColorDrawsTheMonochromeForms) {
    struct ColourCase {
        std::uint8_t fore;
        std::uint8_t back;
        std::uint8_t mono;
    };
    const ColourCase cases[] = {
        {7, 0, MONO_NORMAL}, {15, 0, MONO_BRIGHT}, {0, 0, MONO_NORMAL}, {1, 7, MONO_REVERSE},
        {14, 1, 0x78},       {12, 4, 0x78},        {3, 0, MONO_NORMAL}, {9, 0, MONO_BRIGHT},
    };
    for (const ColourCase& c : cases) {
        EXPECT_EQ(confman::cellAttribute({'x', c.fore, c.back}, true), c.mono)
            << int(c.fore) << " on " << int(c.back);
        EXPECT_EQ(confman::cellAttribute({'x', c.fore, c.back}, false),
                  pcAttribute(c.fore, c.back));
    }

    PreviewFixture f(25, false);
    const ScreenPicture picture = confman::drawScreen(f.image);
    f.console.press(key::F8).check(
        [&](const Screen& s) { EXPECT_TRUE(showsPicture(s, picture, 24, true)); });
    f.console.press(key::ESC);
    f.exitWithoutSaving();
    f.run();
    EXPECT_TRUE(f.console.shownMonochrome());
}

// ------------------------------------------------ banner text at Exit

// The default image with text on a banner line that the stored 0 x 0 size
// leaves out of the file.
void addDroppedBannerText(ConfigImage& image) {
    image.setBannerText(0, "WELCOME");
}

TEST(ExitBox, BannerTextASaveWouldDropIsNamedBeforeTheQuestion) {
    PreviewFixture f;
    addDroppedBannerText(f.image);
    Screen bar;
    f.console.press(key::END).check([&bar](const Screen& s) { bar = s; });
    f.console.press(key::ENTER).check([](const Screen& s) {
        EXPECT_EQ(s.text(6, 1, 2), "╔═");
        EXPECT_EQ(trimmed(s.text(7, 3, 56)),
                  "One line of the banner's text lies outside its stored");
        EXPECT_EQ(s.text(7, 0, 80).find("Do you want"), std::string::npos);
    });
    // Other keys beep; Esc goes back to the menu, the edits kept.
    f.console.press('y').press(key::ESC).check([&bar](const Screen& s) { EXPECT_EQ(s, bar); });
    // Enter goes on to the question.
    f.console.press(key::ENTER).press(key::ENTER).check([](const Screen& s) {
        EXPECT_EQ(s.text(7, 3, 20), "Do you want to save ");
    });
    f.console.press('n');
    EXPECT_EQ(f.run(), 0);
    EXPECT_EQ(f.console.beeps(), 1);
    EXPECT_EQ(f.image.bannerText(0), "WELCOME");
    EXPECT_EQ(f.session.quitRequested, 1);
    EXPECT_TRUE(f.dir.names().empty());
}

TEST(ExitBox, TheWarningCountsTheLinesAndNamesTheSize) {
    EXPECT_EQ(confman::droppedTextWarning(1, 0, 0).substr(0, 75),
              "One line of the banner's text lies outside its stored size of 0 x 0 (Banner");
    EXPECT_EQ(confman::droppedTextWarning(3, 4, 30).substr(0, 70),
              "3 lines of the banner's text lie outside its stored size of 4 x 30 (Ba");
}

} // namespace
