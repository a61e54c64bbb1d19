// The shell's screen drawn from a configuration image: the default screen's
// cells at chosen points, windows moved and run past the edge, and each
// overlay. Expected values come from the default tables (docs/config-file.md)
// and the drawing rules in docs/confman.md, written out here by hand.
#include "common/le_bytes.h"
#include "config_file/config_image.h"
#include "config_file/config_record_layout.h"
#include "config_file/config_store.h"
#include "config_file/screen_model.h"
#include "config_file/text_slot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace confman;

// Colour numbers as ScreenCell stores them: a base colour is 0 to 7 and adding 8 gives its bright
// form, so WHITE 7 becomes BRIGHT_WHITE 15. The consultation test writes 9, 11 and 12 as plain
// numbers.
constexpr std::uint8_t BLACK = 0, BLUE = 1, GREEN = 2, RED = 4, WHITE = 7, BRIGHT_WHITE = 15;

// Code page 437 box-drawing characters.
constexpr std::uint8_t H1 = 0xC4, V1 = 0xB3, TL1 = 0xDA, TR1 = 0xBF, BR1 = 0xD9, BL1 = 0xC0;
constexpr std::uint8_t H2 = 0xCD, TL2 = 0xC9, BR2 = 0xBC;

// Returned by value, so a test gets an image of its own and can change the record without
// affecting what another test draws.
ConfigImage defaults() {
    ConfigImage image;
    setDefaultConfiguration(image);
    return image;
}

// Field offsets are relative to the window that holds them, so layout::within turns the pair into
// a place in the whole record. The value goes in as a signed little-endian 16-bit word with no
// range check here, which lets the tests store a start row of -3 or a width of 32767. One-byte
// fields such as colours go through le::put8 instead, since a word would also overwrite the byte
// beside them.
void setWord(ConfigImage& image, layout::RecordField window, layout::RecordField field,
             std::int16_t value) {
    le::putS16(image.record.bytes(), layout::within(window, field), value);
}

// The characters of a row from column, as text.
std::string textAt(const ScreenPicture& picture, int row, int column, std::size_t length) {
    // One raw code page 437 byte is taken per cell, so the result can be compared directly with
    // ASCII text. Callers keep column + length within the row. A length of 0 reads no cell and
    // gives an empty string.
    std::string text;
    for (int c = column; c < column + static_cast<int>(length); ++c) {
        text += static_cast<char>(picture.at(row, c).character);
    }
    return text;
}

// One expected cell: its place, its character and its two colours. The text in what is used just
// to name the point when a check fails.
struct Point {
    const char* what;
    int row, column;
    std::uint8_t character, fore, back;
};

TEST(ScreenModelTest, DrawsTheDefaultScreenCellByCell) {
    // With no overlay passed, drawScreen gives the base screen: menu line, display, question and
    // answer windows, and message line.
    const ScreenPicture picture = drawScreen(defaults());
    const Point points[] = {
        // the menu line: black on white, " Execution " from column 0
        {"menu line before the first title", 0, 0, ' ', BLACK, WHITE},
        {"first title", 0, 1, 'E', BLACK, WHITE},
        {"second title at column 15", 0, 16, 'K', BLACK, WHITE},
        {"menu line after the last title", 0, 79, ' ', BLACK, WHITE},
        // the display window, rows 1-15, single border, bright white on blue
        {"display top left corner", 1, 0, TL1, BRIGHT_WHITE, BLUE},
        {"display label", 1, 1, 'A', BRIGHT_WHITE, BLUE},
        {"display top right corner", 1, 79, TR1, BRIGHT_WHITE, BLUE},
        {"display inside", 5, 40, ' ', BRIGHT_WHITE, BLUE},
        {"display left side", 8, 0, V1, BRIGHT_WHITE, BLUE},
        {"display bottom left corner", 15, 0, BL1, BRIGHT_WHITE, BLUE},
        {"display bottom right corner", 15, 79, BR1, BRIGHT_WHITE, BLUE},
        // the question window, rows 16-23, columns 0-44
        {"question top left corner", 16, 0, TL1, BRIGHT_WHITE, BLUE},
        {"question label", 16, 1, 'Q', BRIGHT_WHITE, BLUE},
        {"question bottom right corner", 23, 44, BR1, BRIGHT_WHITE, BLUE},
        // the answer window, columns 45-80: its right side lies past the
        // screen, so column 79 is its top border, not a corner
        {"answer top left corner", 16, 45, TL1, BRIGHT_WHITE, BLUE},
        {"answer label", 16, 46, 'A', BRIGHT_WHITE, BLUE},
        {"answer top border at the last column", 16, 79, H1, BRIGHT_WHITE, BLUE},
        {"answer bottom left corner", 23, 45, BL1, BRIGHT_WHITE, BLUE},
        {"answer inside at the last column", 20, 79, ' ', BRIGHT_WHITE, BLUE},
        // the message line, in the menu line's colours
        {"message line", 24, 0, 'F', BLACK, WHITE},
        {"message line end", 24, 79, ' ', BLACK, WHITE},
    };
    for (const Point& p : points) {
        // The expectations below share one source line for the whole table, so the trace is what
        // tells which point failed.
        SCOPED_TRACE(p.what);
        const ScreenCell& cell = picture.at(p.row, p.column);
        EXPECT_EQ(cell.character, p.character);
        EXPECT_EQ(cell.fore, p.fore);
        EXPECT_EQ(cell.back, p.back);
    }
    // A label starts right after the corner, so these 19 characters fill columns 1 to 19 of the
    // display window's top border.
    EXPECT_EQ(textAt(picture, 1, 1, 19), "APPLICATION DISPLAY");
    EXPECT_EQ(textAt(picture, 0, 35, 7), " Cache ");
    EXPECT_EQ(textAt(picture, 24, 0, 19), "F2 Scroll  F9 Mode ");

    const ScreenRect* answer = picture.findRect("answerWindow");
    ASSERT_NE(answer, nullptr);
    // The default answer window is 36 columns wide from column 45, which would end at column 80.
    // The rectangle keeps the visible 35 columns, 45 to 79, and its last member is true because
    // something was cut off. Rectangles that fit leave that member out of the expected value.
    EXPECT_EQ(*answer, (ScreenRect{"answerWindow", 16, 45, 8, 35, true}));
    // findRect gives null for a name that was not drawn, so the pointer is checked before it is
    // read. Rectangle names count menus from 0 while overlay names count from 1: menus[3] goes
    // with "menu-4".
    ASSERT_NE(picture.findRect("menus[3].title"), nullptr);
    EXPECT_EQ(*picture.findRect("menus[3].title"), (ScreenRect{"menus[3].title", 0, 46, 1, 9}));
}

TEST(ScreenModelTest, DrawsEachBorderTypeAndLabelPlace) {
    ConfigImage image = defaults();
    const auto question = record_layout::QUESTION_WINDOW;
    const auto answer = record_layout::ANSWER_WINDOW;
    const auto display = record_layout::DISPLAY_WINDOW;
    setWord(image, question, window_layout::BORDER_TYPE, BORDER_DOUBLE);
    setWord(image, answer, window_layout::BORDER_TYPE, BORDER_SOLID);
    // One column narrower than the default, so the right side falls on column 79 (45 + 34) and the
    // border's right edge becomes visible.
    setWord(image, answer, window_layout::WIDTH, 35);
    setWord(image, display, window_layout::BORDER_TYPE, BORDER_NONE);
    // A colour is a single byte. The border gets its own background here so that border cells can
    // be told from the window's inside, which stays blue.
    le::put8(image.record.bytes(), layout::within(answer, window_layout::BORDER_BACK_COLOR), RED);
    // top right, bottom right, bottom center labels of the answer window
    const auto label = [&](RecordField which, const char* text) {
        writeRecordText(image.record.bytes(),
                        layout::within(answer, layout::within(window_layout::LABELS, which)), text);
    };
    label(labels_layout::TOP_RIGHT, "TR");
    label(labels_layout::BOTTOM_RIGHT, "BR");
    label(labels_layout::BOTTOM_CENTER, "MID");

    const ScreenPicture picture = drawScreen(image);
    EXPECT_EQ(picture.at(16, 0).character, TL2);
    EXPECT_EQ(picture.at(16, 20).character, H2);
    EXPECT_EQ(picture.at(23, 44).character, BR2);
    // solid: blanks in the border colours, the last column its right side
    EXPECT_EQ(picture.at(16, 45), (ScreenCell{' ', BRIGHT_WHITE, RED}));
    EXPECT_EQ(picture.at(20, 79), (ScreenCell{' ', BRIGHT_WHITE, RED}));
    // Column 78 is the last inside column, so it shows the window's background and not the
    // border's red.
    EXPECT_EQ(picture.at(20, 78), (ScreenCell{' ', BRIGHT_WHITE, BLUE}));
    // labels: right ones end before the corner, centre ones centred
    EXPECT_EQ(textAt(picture, 16, 76, 3), " TR");
    // Two characters ending at column 78, just before the corner at 79, start at column 77.
    EXPECT_EQ(textAt(picture, 23, 77, 2), "BR");
    // Centring by hand: the window is 35 wide and the text 3, so (35 - 3) / 2 = 16 columns stay
    // free on either side, and 45 + 16 = 61.
    EXPECT_EQ(textAt(picture, 23, 61, 3), "MID");
    // no border: blanks in the window's colours, the label still on row 1
    EXPECT_EQ(picture.at(1, 0), (ScreenCell{' ', BRIGHT_WHITE, BLUE}));
    EXPECT_EQ(textAt(picture, 1, 1, 11), "APPLICATION");
}

TEST(ScreenModelTest, MovedWindowIsDrawnAtItsNewPlace) {
    ConfigImage image = defaults();
    const auto display = record_layout::DISPLAY_WINDOW;
    // The display window shrinks to rows 1 to 5 and, once its start column is 30, to columns 30 to
    // 49. That uncovers the cells checked further down for the bare screen.
    setWord(image, display, window_layout::HEIGHT, 5);
    setWord(image, display, window_layout::WIDTH, 20);
    le::put8(image.record.bytes(), layout::within(display, window_layout::BACK_COLOR), GREEN);
    setWord(image, record_layout::QUESTION_WINDOW, window_layout::START_ROW, 8);
    setWord(image, display, window_layout::START_COLUMN, 30);
    const ScreenPicture picture = drawScreen(image);
    EXPECT_EQ(picture.at(1, 30).character, TL1);
    EXPECT_EQ(picture.at(3, 35).back, GREEN);
    EXPECT_EQ(picture.at(5, 49).character, BR1);
    EXPECT_EQ(picture.at(3, 10), (ScreenCell{})) << "where the window was: the bare screen";
    EXPECT_EQ(picture.at(8, 0).character, TL1) << "question window moved to row 8";
    // Eight rows from row 8 end at row 15, so the question window's former first row is bare. A
    // default ScreenCell stands for a cell that no window or line has drawn.
    EXPECT_EQ(picture.at(16, 0), (ScreenCell{}));
}

TEST(ScreenModelTest, CutsWindowsFarPastTheScreen) {
    ConfigImage image = defaults();
    const auto display = record_layout::DISPLAY_WINDOW;
    const auto question = record_layout::QUESTION_WINDOW;
    // Three rows of the window lie above the screen, and its far edges lie well beyond the other
    // sides. Start column plus width is 70 + 32767 = 32837, more than a signed 16-bit word holds,
    // so the cut depends on the sum being worked out in a wider type.
    setWord(image, display, window_layout::START_ROW, -3);
    setWord(image, display, window_layout::START_COLUMN, 70);
    setWord(image, display, window_layout::WIDTH, 32767);
    setWord(image, display, window_layout::HEIGHT, 32767);
    setWord(image, question, window_layout::START_COLUMN, 32767);
    setWord(image, record_layout::ANSWER_WINDOW, window_layout::WIDTH, -5);
    const ScreenPicture picture = drawScreen(image);
    EXPECT_EQ(*picture.findRect("displayWindow"),
              (ScreenRect{"displayWindow", 0, 70, 25, 10, true}));
    // By default this cell belongs to the message line. Finding the window's blue here shows that
    // the windows are drawn over the menu and message lines; the side found in row 0 below shows
    // the same at the top.
    EXPECT_EQ(picture.at(24, 79), (ScreenCell{' ', BRIGHT_WHITE, BLUE}));
    EXPECT_EQ(picture.at(0, 70).character, V1) << "the top row lies above the screen";
    // A window that starts beyond the right edge keeps a rectangle, of width 0. One whose own
    // width is negative, like the answer window here, has no rectangle.
    EXPECT_EQ(picture.findRect("questionWindow")->width, 0);
    EXPECT_EQ(picture.findRect("answerWindow"), nullptr);
}

TEST(ScreenModelTest, NamesAndFindsTheOverlays) {
    const ConfigImage image = defaults();
    std::vector<std::string> names;
    for (const Overlay& overlay : overlaysOf(image)) {
        names.push_back(overlayName(overlay));
        // Going from overlay to name and back must give the same overlay, so the names have to be
        // distinct.
        EXPECT_EQ(findOverlay(image, names.back()), overlay);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"file-box", "prompt-box", "edit-box",
                                               "confirmation-box", "menu-1", "menu-2", "menu-3",
                                               "menu-4", "banner", "consultation"}));
    // Near misses of the name form: numbers outside 1 to 4, a leading zero, no digits, and
    // characters after the number. Just the exact spelling that overlayName gives is found.
    for (const char* missing : {"menu-0", "menu-5", "menu-01", "menu-", "menu-1x", "box"}) {
        EXPECT_FALSE(findOverlay(image, missing)) << missing;
    }
}

TEST(ScreenModelTest, DrawsEachPopUpBoxOverTheBaseScreen) {
    const ConfigImage image = defaults();
    // Because these boxes start at row 1, bottomRow is both the last row and the height: the file
    // box covers rows 1 to 15 and is 15 high. An empty bottomLeft or prompt means the case has no
    // text to look for there.
    struct Case {
        const char* overlay;
        const char* rect;
        int bottomRow;
        const char* bottomLeft;
        const char* prompt;
    };
    const Case cases[] = {
        {"file-box", "fileBox", 15, "F2 Alternate Drive/Directory", ""},
        {"prompt-box", "promptBox", 4, "", "EXPRESSION to find"},
        {"edit-box", "editBox", 12, "F10 to Accept", "ENTRY to add"},
        {"confirmation-box", "confirmationBox", 4, "", "Abort consultation? [y/n] "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overlay);
        const ScreenPicture picture = drawScreen(image, findOverlay(image, c.overlay));
        EXPECT_EQ(*picture.findRect(c.rect), (ScreenRect{c.rect, 1, 0, c.bottomRow, 80}));
        // no border: the box is blank in its colours over the display's border
        EXPECT_EQ(picture.at(1, 0), (ScreenCell{' ', BRIGHT_WHITE, BLUE}));
        // These 13 characters fill columns 66 to 78, ending one column short of the box's right
        // edge at 79.
        EXPECT_EQ(textAt(picture, c.bottomRow, 66, 13), "ESC to Cancel");
        const std::string left = c.bottomLeft;
        EXPECT_EQ(textAt(picture, c.bottomRow, 1, left.size()), left);
        const std::string prompt = c.prompt;
        EXPECT_EQ(textAt(picture, 2, 2, prompt.size()), prompt);
        // The expected cell comes from a second drawing without the overlay, so the check holds
        // whatever the base screen has in that row.
        EXPECT_EQ(picture.at(c.bottomRow + 1, 0), drawScreen(image).at(c.bottomRow + 1, 0))
            << "below the box: the base screen";
    }
}

TEST(ScreenModelTest, OpensEachPullDownUnderItsTitle) {
    const ConfigImage image = defaults();
    const ScreenPicture picture = drawScreen(image, findOverlay(image, "menu-4"));
    // the open title in the menu line's highlight colours, the others not
    EXPECT_EQ(picture.at(0, 47), (ScreenCell{'T', BRIGHT_WHITE, RED}));
    EXPECT_EQ(picture.at(0, 1), (ScreenCell{'E', BLACK, WHITE}));
    // 11 entries and two frame rows at the title's column, 29 wide
    EXPECT_EQ(*picture.findRect("menuBox"), (ScreenRect{"menuBox", 1, 46, 13, 29}));
    // Entry text starts one row below and one column right of the box's corner at row 1, column
    // 46. The entries then take rows 2 to 12 and the frame's bottom is row 13.
    EXPECT_EQ(textAt(picture, 2, 47, 13), "log to a file");
    EXPECT_EQ(picture.at(2, 47), (ScreenCell{'l', BLACK, GREEN})) << "first entry highlighted";
    // The highlight runs across the full inner width, columns 47 to 73, and not just under the
    // title's text.
    EXPECT_EQ(picture.at(2, 73).back, GREEN);
    EXPECT_EQ(picture.at(2, 74).back, BLUE) << "the frame's right side";
    EXPECT_EQ(picture.at(3, 47), (ScreenCell{'l', BRIGHT_WHITE, BLUE}));
    EXPECT_EQ(textAt(picture, 12, 47, 21), "untrace an expression");
    EXPECT_EQ(textAt(picture, 13, 61, 13), "ESC to Cancel");
    EXPECT_EQ(*picture.findRect("menus[3].entries[10].title"),
              (ScreenRect{"menus[3].entries[10].title", 12, 47, 1, 27}));
    EXPECT_EQ(picture.at(14, 50).character, ' ') << "below the box: the display window";
}

TEST(ScreenModelTest, PullDownIsNoTallerThanTheMenuBox) {
    ConfigImage image = defaults();
    // A height of 5 leaves three entry rows between the two frame rows, so entries[0] to
    // entries[2] show at rows 2 to 4 and entries[3] gets no rectangle.
    setWord(image, record_layout::MENU_BOX, menu_box_layout::HEIGHT, 5);
    const ScreenPicture picture = drawScreen(image, findOverlay(image, "menu-2"));
    EXPECT_EQ(picture.findRect("menuBox")->height, 5);
    EXPECT_EQ(textAt(picture, 4, 16, 27), "addz to end of kb ....ALT-Z") << "the widest title fits";
    EXPECT_EQ(picture.findRect("menus[1].entries[3].title"), nullptr);
}

TEST(ScreenModelTest, DrawsTheBannerWithItsTextLines) {
    ConfigImage image = defaults();
    const auto banner = record_layout::BANNER;
    // The banner covers rows 5 to 8 and columns 10 to 21. Inside the border that leaves two text
    // rows, 10 columns wide.
    setWord(image, banner, window_layout::START_ROW, 5);
    setWord(image, banner, window_layout::START_COLUMN, 10);
    setWord(image, banner, window_layout::HEIGHT, 4);
    setWord(image, banner, window_layout::WIDTH, 12);
    image.setBannerText(0, "first line");
    image.setBannerText(1, "second line, cut");
    image.setBannerText(2, "not shown: below the text area");
    EXPECT_EQ(drawScreen(image).findRect("banner"), nullptr) << "the banner is an overlay";
    const ScreenPicture picture = drawScreen(image, findOverlay(image, "banner"));
    EXPECT_EQ(picture.at(5, 10).character, TL1);
    // A text line keeps one blank on either side, so 8 of the 10 inner columns carry text and
    // "first line" is cut to "first li".
    EXPECT_EQ(textAt(picture, 6, 11, 10), " first li ");
    EXPECT_EQ(textAt(picture, 7, 12, 8), "second l");
    EXPECT_EQ(picture.at(7, 20), (ScreenCell{' ', BRIGHT_WHITE, BLUE}));
    // Row 8 is the bottom border. The third text line would fall here and must not overwrite it.
    EXPECT_EQ(picture.at(8, 12).character, H1);
}

TEST(ScreenModelTest, ShowsTheConsultationTextColours) {
    ConfigImage image = defaults();
    const ScreenPicture picture = drawScreen(image, findOverlay(image, "consultation"));
    // The sample text starts at row 2, column 1, just inside the display window's corner. The
    // prompt takes columns 1 to 4, so the answer begins at column 6.
    EXPECT_EQ(textAt(picture, 2, 1, 7), "J.6> go");
    EXPECT_EQ(picture.at(2, 1), (ScreenCell{'J', WHITE, BLACK}));
    EXPECT_EQ(picture.at(2, 6).fore, 11) << "answer text";
    EXPECT_EQ(picture.at(3, 1), (ScreenCell{'Q', 9, BLACK}));
    EXPECT_EQ(textAt(picture, 4, 1, 5), ">> An");
    EXPECT_EQ(picture.at(4, 4).fore, 11);
    EXPECT_EQ(picture.at(5, 1), (ScreenCell{'E', 12, BLACK}));
    EXPECT_EQ(picture.at(6, 1), (ScreenCell{'E', WHITE, BLACK}));
    // Cells without text turn white on black too: the overlay recolours the whole inside of the
    // display window, not just the sample lines.
    EXPECT_EQ(picture.at(10, 40), (ScreenCell{' ', WHITE, BLACK}));
    EXPECT_EQ(picture.at(1, 0).character, TL1) << "the display window's border stays";
}

} // namespace
