// The layout check: each kind of finding from one change to a clean
// configuration (the defaults with the Answer window narrowed to fit), and
// none on the clean one.
#include "common/le_bytes.h"
#include "config_file/config_image.h"
#include "config_file/config_record_layout.h"
#include "config_file/config_store.h"
#include "config_file/layout_check.h"
#include "config_file/menu_record_layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace confman;
using layout::within;
using Kind = LayoutFindingKind;

// Writes the raw little-endian word straight into the record's bytes, so a test can store values
// such as -1 and leave every neighbouring field as it was.
void setWord(ConfigImage& image, layout::RecordField field, std::int16_t value) {
    le::putS16(image.record.bytes(), field, value);
}
// The one-byte counterpart of setWord, used here for the colour fields; it overwrites the whole
// byte at the field's offset.
void setByte(ConfigImage& image, layout::RecordField field, std::uint8_t value) {
    le::put8(image.record.bytes(), field, value);
}

// The common starting point of the tests that expect an exact list of findings. The default Answer
// window starts at column 45 with width 36, which makes 81; width 35 brings the sum to 80, the
// last value accepted. If the defaults gain another finding, every test built on this image fails.
ConfigImage cleanImage() {
    ConfigImage image;
    setDefaultConfiguration(image);
    setWord(image, within(record_layout::ANSWER_WINDOW, window_layout::WIDTH), 35);
    return image;
}

// Turns findings into their printed lines in the order they came, so a failed comparison shows
// readable text and also checks order and count.
std::vector<std::string> lines(const std::vector<LayoutFinding>& findings) {
    std::vector<std::string> text;
    for (const LayoutFinding& finding : findings) {
        text.push_back(finding.line());
    }
    return text;
}

TEST(LayoutCheckTest, FindsNothingInACleanConfiguration) {
    // Comparing with an empty vector, instead of testing for emptiness, makes a failure print the
    // findings that were not expected.
    EXPECT_EQ(lines(checkLayout(cleanImage())), std::vector<std::string>{});
}

// Uses the untouched defaults, and so shows why cleanImage has to narrow this window: 45 + 36 is
// one more than 80.
TEST(LayoutCheckTest, TheDefaultAnswerWindowRunsPastTheRightEdge) {
    ConfigImage image;
    setDefaultConfiguration(image);
    EXPECT_EQ(lines(checkLayout(image)),
              std::vector<std::string>{"answerWindow: the window runs past the right edge of the "
                                       "screen: startColumn 45 + width 36 = 81, more than 80"});
}

// One change and the single finding it must cause. The change is applied to a fresh clean image,
// and what names the case in a failure.
struct Case {
    const char* what;
    std::function<void(ConfigImage&)> change;
    Kind kind;
    const char* field;
};

// Changes one word of a menu's header by copying its bytes, patching the copy and building a new
// MenuTable from it. The menu must already exist, since the index is not checked; its entries are
// left alone.
void setMenuWord(ConfigImage& image, std::size_t menu, layout::RecordField field,
                 std::int16_t value) {
    std::array<std::uint8_t, MenuTable::SIZE> bytes{};
    std::copy_n(image.menus[menu].header.bytes().begin(), bytes.size(), bytes.begin());
    le::putS16(bytes, field, value);
    image.menus[menu].header = MenuTable(bytes);
}

TEST(LayoutCheckTest, FindsEachKind) {
    namespace r = record_layout;
    namespace w = window_layout;
    namespace mb = menu_box_layout;
    // Each change is chosen to cause one finding and no side effects, which is why some cases set
    // more than one field. A new case has to keep to this, or the size check in the loop fails.
    const Case cases[] = {
        {"a box past the bottom",
         [](ConfigImage& i) { setWord(i, within(r::EDIT_BOX, w::START_ROW), 14); },
         Kind::PAST_SCREEN_EDGE, "editBox"},
        {"a window starting left of the screen",
         [](ConfigImage& i) { setWord(i, within(r::DISPLAY_WINDOW, w::START_COLUMN), -1); },
         Kind::PAST_SCREEN_EDGE, "displayWindow"},
        {"a pull-down past the right edge",
         [](ConfigImage& i) { setMenuWord(i, 3, menu_table_layout::COLUMN, 60); },
         Kind::PAST_SCREEN_EDGE, "menus[3]"},
        {"blue on blue text",
         [](ConfigImage& i) { setByte(i, within(r::QUESTION_WINDOW, w::FORE_COLOR), 1); },
         Kind::SAME_COLORS, "questionWindow.foreColor"},
        {"a border in its background",
         [](ConfigImage& i) { setByte(i, within(r::ANSWER_WINDOW, w::BORDER_FORE_COLOR), 1); },
         Kind::SAME_COLORS, "answerWindow.borderForeColor"},
        {"the highlight bar",
         [](ConfigImage& i) { setByte(i, within(r::MENU_BOX, mb::HIGHLIGHT_COLORS), 2); },
         Kind::SAME_COLORS, "menuBox.highlightColors"},
        {"the menu line",
         [](ConfigImage& i) { setByte(i, within(r::MENU_BOX, mb::MENU_LINE_COLORS), 7); },
         Kind::SAME_COLORS, "menuBox.menuLineColors"},
        {"error text black on black", [](ConfigImage& i) { setByte(i, r::ERROR_TEXT_COLORS, 0); },
         Kind::SAME_COLORS, "errorTextColors"},
        {"banner text with no stored banner", [](ConfigImage& i) { i.setBannerText(0, "WELCOME"); },
         Kind::BANNER_TEXT_DROPPED, "bannerLines[0]"},
        {"a banner that leaves no free row 24",
         [](ConfigImage& i) {
             // Row 21 with height 4 adds up to 25. The limits test below accepts row 20 with the
             // same height, a sum of 24, and refuses this one.
             setWord(i, within(r::BANNER, w::START_ROW), 21);
             setWord(i, within(r::BANNER, w::HEIGHT), 4);
             // Width 30 is well above the smallest width accepted, so the row is what makes the
             // banner fail.
             setWord(i, within(r::BANNER, w::WIDTH), 30);
         },
         Kind::BANNER_DOES_NOT_FIT, "banner"},
        {"overlapping titles",
         [](ConfigImage& i) { setMenuWord(i, 2, menu_table_layout::COLUMN, 30); },
         Kind::TITLES_OVERLAP, "menus[2].column"},
        {"a title past column 79, its pull-down narrowed to fit",
         [](ConfigImage& i) {
             setMenuWord(i, 3, menu_table_layout::COLUMN, 72);
             // With column 72, width 8 ends exactly at 80. A wider box would add a
             // PAST_SCREEN_EDGE finding and break the rule of one finding per case.
             setWord(i, within(r::MENU_BOX, mb::WIDTH), 8);
         },
         Kind::TITLE_PAST_LINE_END, "menus[3].column"},
        {"an entry on a menu's key", [](ConfigImage& i) { i.menus[3].entries[0].setAccelKey(5); },
         Kind::SAME_ACCELERATOR, "menus[3].entries[0].accelKey"},
        {"an entry with no command", [](ConfigImage& i) { i.menus[1].entries[4].setCommand(""); },
         Kind::ENTRY_WITHOUT_COMMAND, "menus[1].entries[4].command"},
        {"a menu with no title", [](ConfigImage& i) { i.menus[0].header.setTitle(""); },
         Kind::MENU_WITHOUT_TITLE, "menus[0].title"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new image for each case keeps one change from adding its finding to the next case.
        ConfigImage image = cleanImage();
        c.change(image);
        const std::vector<LayoutFinding> findings = checkLayout(image);
        // Must be an ASSERT: the lines below read findings[0], which does not exist when nothing
        // was found. It ends the whole test, so later cases do not run after a failure here.
        ASSERT_EQ(findings.size(), 1u) << testing::PrintToString(lines(findings));
        EXPECT_EQ(findings[0].kind, c.kind);
        EXPECT_EQ(findings[0].field, c.field);
    }
}

TEST(LayoutCheckTest, TellsWhichBannerTextASaveDrops) {
    namespace r = record_layout;
    namespace w = window_layout;
    ConfigImage image = cleanImage();
    setWord(image, within(r::BANNER, w::START_ROW), 5);
    setWord(image, within(r::BANNER, w::HEIGHT), 3);
    setWord(image, within(r::BANNER, w::WIDTH), 10);
    image.setBannerText(0, "fits");
    image.setBannerText(1, "one too long");
    image.setBannerText(3, "below");
    EXPECT_EQ(lines(droppedTextFindings(image)),
              (std::vector<std::string>{
                  "bannerLines[1]: \"ng\" lies past the banner's stored height x width 3 x 10: "
                  "it will not be saved",
                  "bannerLines[3]: \"below\" lies below the banner's stored height x width 3 x "
                  "10: it will not be saved"}));
}

// Most rows pair a value at a limit with one just past it. Row plus height may reach 24 (20 + 4,
// not 21 + 4) and column plus width 80 (50 + 30, not 51 + 30). With border type 1 the smallest
// width and height are 5 and 3, without a border 3 and 1: the border takes two of each.
TEST(LayoutCheckTest, BannerLayoutFitsAtItsLimits) {
    // The members follow the argument order of bannerLayoutFits, width before height. All of them
    // are int, so swapped values in a row would compile unnoticed.
    struct Layout {
        int borderType, row, column, width, height;
        bool fits;
    };
    const Layout layouts[] = {
        {1, 20, 0, 30, 4, true},  {1, 21, 0, 30, 4, false}, {1, 0, 0, 5, 3, true},
        {1, 0, 0, 4, 3, false},   {1, 0, 0, 5, 2, false},   {0, 0, 0, 3, 1, true},
        {0, 0, 0, 2, 1, false},   {0, 0, 50, 30, 1, true},  {0, 0, 51, 30, 1, false},
        {0, -1, 0, 30, 1, false}, {0, 0, -1, 30, 1, false},
    };
    for (const Layout& l : layouts) {
        EXPECT_EQ(bannerLayoutFits(l.borderType, l.row, l.column, l.width, l.height), l.fits)
            << l.borderType << " " << l.row << " " << l.column << " " << l.width << " " << l.height;
    }
}

} // namespace
