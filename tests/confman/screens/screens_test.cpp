// The configuration screens, headless: what each shows where, and what
// each stores into the record.
#include "common/le_bytes.h"
#include "config_file/config_image.h"
#include "config_file/config_record_layout.h"
#include "config_file/config_store.h"
#include "config_file/layout_check.h"
#include "config_file/text_slot.h"
#include "confman/forms/form_driver.h"
#include "confman/kit/headless_console.h"
#include "confman/kit/key_codes.h"
#include "confman/kit/text_wrap.h"
#include "confman/screens/screen_texts.h"
#include "confman/screens/screens.h"
#include "confman/session.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace kit;
using confman::ConfigImage;
using confman::RecordField;
using confman::WindowId;
namespace t = confman::texts;
namespace rec = confman::record_layout;
namespace win = confman::window_layout;
namespace box = confman::menu_box_layout;
namespace labels = confman::labels_layout;
using layout::within;

// Values of the record, read and written through the fields' descriptors.
int byteOf(const ConfigImage& i, RecordField f) {
    // The descriptor f carries the offset to read at, so a field nested in a window or box must be
    // rebased with within() before it is passed to these helpers.
    return le::get8(i.record.bytes(), f);
}
int wordOf(const ConfigImage& i, RecordField f) {
    // The word is read as signed: flags of 0xF008 come back as -4088, so a caller comparing bit
    // patterns casts the result to uint16_t first.
    return le::getS16(i.record.bytes(), f);
}
void putByte(ConfigImage& i, RecordField f, int value) {
    // The cast keeps the low eight bits only, so callers pass values of 0 to 255.
    le::put8(i.record.bytes(), f, static_cast<std::uint8_t>(value));
}
void putWord(ConfigImage& i, RecordField f, int value) {
    // The cast lets -1 stand for the bytes FF FF, the way a stored 65535 is planted further down.
    le::putS16(i.record.bytes(), f, static_cast<std::int16_t>(value));
}
// A colour pair field as foreground, background.
using ColorPair = std::pair<int, int>;
ColorPair colorsOf(const ConfigImage& i, RecordField f) {
    // The order is foreground first, so {12, 1} means foreground 12 on background 1; putColors
    // takes its pair in the same order.
    return {byteOf(i, confman::foregroundOf(f)), byteOf(i, confman::backgroundOf(f))};
}
void putColors(ConfigImage& i, RecordField f, ColorPair colors) {
    // Both halves are written in one go, so a caller that wants to change one colour alone uses
    // putByte on that half instead.
    putByte(i, confman::foregroundOf(f), colors.first);
    putByte(i, confman::backgroundOf(f), colors.second);
}
// Field f of window id, in record offsets.
RecordField windowField(WindowId id, RecordField f) {
    // f counts from the start of a window, and within() shifts it by where window id lies in the
    // record. Passing win::HEIGHT straight to wordOf would read from the record's beginning
    // instead.
    return within(confman::windowField(id), f);
}
RecordField bannerField(RecordField f) {
    // The banner uses the same window-relative fields, but it is reached through its own
    // descriptor rather than a WindowId.
    return within(rec::BANNER, f);
}

std::string trimmed(std::string s) {
    // The test for an empty string has to come first, because back() on an empty string is
    // undefined. A row of blanks ends up as "".
    while (!s.empty() && s.back() == ' ') {
        s.pop_back();
    }
    return s;
}

// The texts of the screens by the short keys the screens' tables use.
const std::map<std::string, const char*> PROMPTS = {
    {"p1", t::PROMPT_COLOR},         {"p2", t::PROMPT_NUMBER},     {"p3", t::PROMPT_STRING_30},
    {"p4", t::PROMPT_LABEL},         {"p5", t::PROMPT_ROW},        {"p6", t::PROMPT_COLUMN},
    {"p7", t::PROMPT_HEIGHT},        {"p8", t::PROMPT_WIDTH},      {"p9", t::PROMPT_STRING_78},
    {"p10", t::PROMPT_CHANGE_VALUE}, {"p11", t::PROMPT_STRING_30},
};
// The expected fields refer to these entries by key and look them up with at(), so a mistyped key
// throws instead of comparing against nothing.
const std::map<std::string, const char*> HELPS = {
    {"h1", t::HELP_FORE},
    {"h2", t::HELP_BACK},
    {"h3", t::HELP_SCROLL_SIZE},
    {"h4", t::HELP_BORDER_FORE},
    {"h5", t::HELP_BORDER_BACK},
    {"h6", t::HELP_BORDER_TYPE},
    {"h7", t::HELP_TEXT_COLOR},
    {"h8", t::HELP_TOP_LEVEL_PROMPT},
    {"h9", t::HELP_CONSULTATION_PROMPT},
    {"h10", t::HELP_LABEL_TOP_LEFT},
    {"h11", t::HELP_LABEL_TOP_RIGHT},
    {"h12", t::HELP_LABEL_BOTTOM_LEFT},
    {"h13", t::HELP_LABEL_BOTTOM_RIGHT},
    {"h14", t::HELP_LABEL_TOP_CENTER},
    {"h15", t::HELP_LABEL_BOTTOM_CENTER},
    {"h16", t::HELP_START_ROW},
    {"h17", t::HELP_START_COLUMN},
    {"h18", t::HELP_HEIGHT},
    {"h19", t::HELP_WIDTH},
    {"h20", t::HELP_HIGHLIGHT_FORE},
    {"h21", t::HELP_HIGHLIGHT_BACK},
    {"h22", t::HELP_MENU_LINE_FORE},
    {"h23", t::HELP_MENU_LINE_BACK},
    {"h24", t::HELP_MENU_LINE_HIGHLIGHT},
    {"h25", t::HELP_MENU_MODE},
    {"h26", t::HELP_DEFAULT_PATH},
    {"h27", t::HELP_INITIAL_KB},
    {"h28", t::HELP_INPUT_OUTPUT},
    {"h29", t::HELP_DOUBLE_QUOTE},
    {"h30", t::HELP_STARTUP_COMMAND},
    {"h31", t::HELP_INTERFACE_MODE},
    {"h32", t::HELP_MESSAGE_LINE},
};

using Opener = std::function<int(Kit&, ConfigImage&)>;

// A screen run on the default image (with a legal banner, so that the
// banner screens open without their message).
struct ScreenRun {
    // The tests call the screens directly, without a session around them, so the form keys have to
    // be set here. The defaults go in before the banner words, since loading them afterwards would
    // put the default banner size back. The banner is legal with or without a border: rows 3 + 5 =
    // 8 and columns 10 + 30 = 40 stay within 24 and 80.
    ScreenRun() {
        kit.setFormKeys(confman::standardFormKeys());
        confman::setDefaultConfiguration(image);
        putWord(image, bannerField(win::START_ROW), 3);
        putWord(image, bannerField(win::START_COLUMN), 10);
        putWord(image, bannerField(win::WIDTH), 30);
        putWord(image, bannerField(win::HEIGHT), 5);
    }
    // Must stay declared before kit, which is constructed from it; members are initialised in the
    // order of their declaration.
    HeadlessConsole console;
    Kit kit{console};
    ConfigImage image;
    // Plays the whole script queued on the console and returns when the screen closes. Key presses
    // and checks therefore have to be queued before this call, and results are read after it.
    int open(const Opener& screen) { return screen(kit, image); }
};

// id is captured by copy because the returned opener is run long after this function's parameter
// is gone.
Opener windowScreen(WindowId id) {
    return [id](Kit& k, ConfigImage& i) { return confman::configureWindow(k, i, id); };
}

// ------------------------------------------------------------ the layouts

struct Heading {
    // Positions count from inside the form's border, so they go through screenRow() and
    // screenColumn() before they are compared with screen cells.
    int row;
    int column;
    const char* text;
};

// The column is where the label starts, not the field; fieldColumn() works out the field's own
// column from the label's length.
struct ExpectedField {
    int row;
    int column;
    const char* label; // nullptr: no label, the field at `column`
    int width;
    const char* prompt; // key
    const char* help;   // key
};

// The order of the fields is part of what is tested: the walk presses Enter once per field and
// expects the cursor at the next entry. Their index is also the number that toField() takes.
struct ExpectedScreen {
    const char* title;
    Opener open;
    std::vector<Heading> headings;
    std::vector<ExpectedField> fields; // in cursor order
};

// The window form's fields; the two optional ones flagged by their labels.
std::vector<ExpectedField> windowFields(bool borderType, bool scrollSize) {
    // With both optional fields present, Starting Row is field 9, Height 11 and Width 12, the
    // numbers used on the Display window. Without the scroll size, every field after it moves up
    // by one, so Top Left is field 2 on the Answer window instead of 3.
    std::vector<ExpectedField> fields = {
        {7, 2, "Foreground Color:", 15, "p1", "h1"},
        {8, 2, "Background Color:", 15, "p1", "h2"},
        {9, 0, "Scroll Buffer Size:", 3, "p2", "h3"},
        {7, 38, "Top Left:", 30, "p4", "h10"},
        {8, 37, "Top Right:", 30, "p4", "h11"},
        {9, 35, "Bottom Left:", 30, "p4", "h12"},
        {10, 34, "Bottom Right:", 30, "p4", "h13"},
        {11, 36, "Top Center:", 30, "p4", "h14"},
        {12, 33, "Bottom Center:", 30, "p4", "h15"},
        {17, 4, "Starting Row: ", 2, "p5", "h16"},
        {18, 1, "Starting Column: ", 2, "p6", "h17"},
        {17, 28, "Height: ", 2, "p7", "h18"},
        {18, 29, "Width: ", 2, "p8", "h19"},
        {17, 45, "Foreground Color:", 15, "p1", "h4"},
        {18, 45, "Background Color:", 15, "p1", "h5"},
        {19, 50, "Border Type:", 11, "p1", "h6"},
    };
    // Display and Question keep all 16 entries, Answer and the banner 15, the four boxes 14.
    // strcmp needs a label that is not null, which holds for the whole list above; an entry
    // without a label would need a check here first.
    std::erase_if(fields, [&](const ExpectedField& f) {
        return (!scrollSize && std::strcmp(f.label, "Scroll Buffer Size:") == 0) ||
               (!borderType && std::strcmp(f.label, "Border Type:") == 0);
    });
    return fields;
}

// Shared by the window, box and banner forms, including those that leave out the scroll size or
// the border type: dropping a field does not move a heading or another field.
const std::vector<Heading> WINDOW_HEADINGS = {
    {5, 11, "WINDOW"}, {5, 40, "LABELS"}, {15, 9, "POSITION"}, {15, 34, "SIZE"}, {15, 56, "BORDER"},
};

std::vector<ExpectedScreen> everyScreen() {
    // Other tests count Enter presses into these lists. On the general screen, for instance, 2 is
    // Input/Output, 3 Double Quote, 4 Startup Command, 6 Pull-Down Menus and 7 the message line;
    // on the consultation screen 5 is the background and 8 the scroll size. Inserting or
    // reordering a field means updating those numbers too.
    std::vector<ExpectedScreen> screens = {
        {"PANELS CONFIGURATION",
         confman::configurePanels,
         {{6, 9, "COLOR"}, {6, 44, "SCROLL BUFFER SIZE"}, {15, 56, "BORDER"}},
         {
             {8, 1, "Foreground Color:", 15, "p1", "h1"},
             {9, 1, "Background Color:", 15, "p1", "h2"},
             {8, 46, "Reasoning Window:", 3, "p2", "h3"},
             {9, 49, "Events Window:", 3, "p2", "h3"},
             {10, 45, "Conclusion Window:", 3, "p2", "h3"},
             {11, 48, "Options Window:", 3, "p2", "h3"},
             {17, 45, "Foreground Color:", 15, "p1", "h4"},
             {18, 45, "Background Color:", 15, "p1", "h5"},
         }},
        {"CONSULTATION WINDOW CONFIGURATION",
         confman::configureConsultation,
         {{6, 9, "COLOR"}, {17, 9, "TEXT"}, {6, 44, "SCROLL BUFFER SIZE"}},
         {
             {8, 7, "Question Text Color:", 15, "p1", "h7"},
             {9, 9, "Answer Text Color:", 15, "p1", "h7"},
             {10, 10, "Error Text Color:", 15, "p1", "h7"},
             {11, 4, "Explanation Text Color:", 15, "p1", "h7"},
             {13, 4, "Foreground Color:", 15, "p1", "h1"},
             {14, 4, "Background Color:", 15, "p1", "h2"},
             {18, 6, "Top Level Prompt:", 30, "p3", "h8"},
             {19, 3, "Consultation Prompt:", 30, "p3", "h9"},
             {8, 49, "Consultation Window:", 3, "p2", "h3"},
         }},
        {"DISPLAY WINDOW CONFIGURATION", windowScreen(WindowId::DISPLAY), WINDOW_HEADINGS,
         windowFields(true, true)},
        {"QUESTION WINDOW CONFIGURATION", windowScreen(WindowId::QUESTION), WINDOW_HEADINGS,
         windowFields(true, true)},
        {"ANSWER WINDOW CONFIGURATION", windowScreen(WindowId::ANSWER), WINDOW_HEADINGS,
         windowFields(true, false)},
        {"FILE BOX CONFIGURATION", windowScreen(WindowId::FILE_BOX), WINDOW_HEADINGS,
         windowFields(false, false)},
        {"PROMPT BOX CONFIGURATION", windowScreen(WindowId::PROMPT_BOX), WINDOW_HEADINGS,
         windowFields(false, false)},
        {"EDIT BOX CONFIGURATION", windowScreen(WindowId::EDIT_BOX), WINDOW_HEADINGS,
         windowFields(false, false)},
        {"CONFIRMATION BOX CONFIGURATION", windowScreen(WindowId::CONFIRMATION_BOX),
         WINDOW_HEADINGS, windowFields(false, false)},
        {"SYSTEM BANNER CONFIGURATION", confman::configureBannerLayout, WINDOW_HEADINGS,
         windowFields(true, false)},
        {"PULL-DOWN MENU BOX CONFIGURATION",
         confman::configureMenuBox,
         {{6, 5, "MENU BOX"},
          {10, 5, "MENU BOX HIGHLITE BAR"},
          {14, 5, "MENU LINE"},
          {18, 5, "MENU LINE HIGHLITE BAR"},
          {6, 40, "LABELS"},
          {13, 56, "BORDER"},
          {18, 58, "SIZE"}},
         {
             {7, 1, "Foreground Color:", 15, "p1", "h1"},
             {8, 1, "Background Color:", 15, "p1", "h2"},
             {11, 1, "Foreground Color:", 15, "p1", "h20"},
             {12, 1, "Background Color:", 15, "p1", "h21"},
             {15, 1, "Foreground Color:", 15, "p1", "h22"},
             {16, 1, "Background Color:", 15, "p1", "h23"},
             {19, 1, "Foreground Color:", 15, "p1", "h24"},
             {20, 1, "Background Color:", 15, "p1", "h24"},
             {7, 38, "Top Left:", 30, "p4", "h10"},
             {8, 37, "Top Right:", 30, "p4", "h11"},
             {9, 35, "Bottom Left:", 30, "p4", "h12"},
             {10, 34, "Bottom Right:", 30, "p4", "h13"},
             {14, 45, "Foreground Color:", 15, "p1", "h4"},
             {15, 45, "Background Color:", 15, "p1", "h5"},
             {19, 55, "Height: ", 2, "p7", "h18"},
             {20, 56, "Width: ", 2, "p8", "h19"},
         }},
        {"GENERAL PARAMETER CONFIGURATION",
         confman::configureGeneral,
         {{6, 9, "FILES"}, {10, 9, "I/O"}},
         {
             {7, 6, "Default Path:", 56, "p9", "h26"},
             {8, 0, "Initial KB to Load:", 56, "p9", "h27"},
             {11, 3, "Input/Output:", 15, "p10", "h28"},
             {12, 3, "Double Quote:", 15, "p10", "h29"},
             {13, 0, "Startup Command:", 61, "p11", "h30"},
             {14, 1, "Interface Mode:", 15, "p10", "h31"},
             {15, 0, "Pull-Down Menus:", 15, "p10", "h25"},
             {17, 0, nullptr, 78, "p9", "h32"},
         }},
    };
    return screens;
}

// Screen cells of a table position: inside the standard form's border.
int screenRow(int row) {
    // Row 0 of the screen is the border, so table row 8 is screen row 9.
    return row + 1;
}
int screenColumn(int column) {
    // Column 0 is the left border, so table column 1 is screen column 2.
    return column + 1;
}
int fieldColumn(const ExpectedField& f) {
    // One blank separates label and field. "Foreground Color:" at column 1 is 17 characters long,
    // so its field starts at 1 + 17 + 1 = 19, which is screen column 20. A blank that belongs to
    // the label counts as well: "Starting Row: " at column 4 puts its field at 19.
    return f.label == nullptr ? f.column : f.column + static_cast<int>(std::strlen(f.label)) + 1;
}

// The help box's text, its rows joined by line breaks.
std::string helpBoxText(const Screen& s) {
    std::string text;
    // Reads the seven text rows of the box. Empty rows are skipped, so the padding under a short
    // text does not count, and wrapped() leaves out empty lines in the same way to keep the two
    // comparable. A text that wraps to more than seven lines would not match.
    for (int r = 14; r <= 20; ++r) {
        const std::string line = trimmed(s.text(r, 3, 74));
        if (!line.empty()) {
            text += (text.empty() ? "" : "\n") + line;
        }
    }
    return text;
}

std::string wrapped(const char* help) {
    std::string text;
    // The wrap width has to equal the 74 columns that helpBoxText() reads per row, or the line
    // breaks would fall in different places.
    for (const std::string& line : kit::wrapText(help, 74)) {
        text += (text.empty() ? "" : "\n") + line;
    }
    return text;
}

TEST(Screens, EachShowsItsTitleHeadingsAndFieldsInCursorOrderWithPromptsAndHelp) {
    // For each screen the complete script is queued first and played by the single open() near the
    // end. The lambdas refer to the table's entries, which live until the loop is over.
    for (const ExpectedScreen& screen : everyScreen()) {
        SCOPED_TRACE(screen.title);
        ScreenRun run;
        // Queued ahead of the first key, so it sees the form as it is first drawn.
        run.console.check([&](const Screen& s) {
            const int titleLength = static_cast<int>(std::strlen(screen.title));
            // The title is centred in the 78 columns between the borders, an odd remainder going
            // to the right. "ANSWER WINDOW CONFIGURATION" has 27 characters: 1 + 51 / 2 = 26.
            const int titleColumn = 1 + (78 - titleLength) / 2;
            EXPECT_EQ(s.text(2, titleColumn, titleLength), screen.title);
            EXPECT_EQ(s.at(2, titleColumn).attr, 0x1F);
            EXPECT_EQ(s.text(4, 24, 32), "Press F1 for Help, F10 to Accept");
            EXPECT_EQ(s.at(4, 24).attr, 0x71);
            EXPECT_EQ(s.text(0, 0, 2), "╔═");
            EXPECT_EQ(s.text(24, 78, 2), "═╝");
            for (const Heading& h : screen.headings) {
                const int length = static_cast<int>(std::strlen(h.text));
                EXPECT_EQ(s.text(screenRow(h.row), screenColumn(h.column), length), h.text);
                EXPECT_EQ(s.at(screenRow(h.row), screenColumn(h.column)).attr, 0x1E) << h.text;
                // The cell before the heading must be blank, which catches a heading that starts
                // too early or runs into the text on its left.
                EXPECT_EQ(s.text(screenRow(h.row), screenColumn(h.column) - 1, 1), " ");
            }
        });
        for (const ExpectedField& f : screen.fields) {
            // A std::string cannot be built from a null pointer, so the field without a label gets
            // a name of its own for the failure messages.
            const std::string name = f.label != nullptr ? f.label : "(message line)";
            // name is a local of this pass of the loop and is gone when the script runs, so it is
            // captured by copy, while f refers to an entry of the table that still exists then.
            run.console.check([&, name](const Screen& s) {
                const int row = screenRow(f.row);
                if (f.label != nullptr) {
                    const int length = static_cast<int>(std::strlen(f.label));
                    EXPECT_EQ(s.text(row, screenColumn(f.column), length), f.label) << name;
                    EXPECT_EQ(s.at(row, screenColumn(f.column)).attr, 0x1F) << name;
                }
                // The cursor has to stand on the first cell of the field, whatever text the field
                // already holds.
                const int column = screenColumn(fieldColumn(f));
                EXPECT_EQ(s.cursor.row, row) << name;
                EXPECT_EQ(s.cursor.column, column) << name;
                EXPECT_TRUE(s.cursor.visible) << name;
                // The current field is drawn over its whole width, and no further.
                EXPECT_EQ(s.at(row, column).attr, 0x30) << name;
                EXPECT_EQ(s.at(row, column + f.width - 1).attr, 0x30) << name;
                // For the message line, 78 wide from screen column 1, this cell is the right
                // border in column 79.
                EXPECT_NE(s.at(row, column + f.width).attr, 0x30) << name;
                EXPECT_EQ(trimmed(s.text(23, 1, 77)), PROMPTS.at(f.prompt)) << name;
            });
            // The help is asked for while this field is current, so the check also proves that
            // each field brings up its own text and not its neighbour's.
            run.console.press(key::F1).check([&, name](const Screen& s) {
                EXPECT_EQ(helpBoxText(s), wrapped(HELPS.at(f.help))) << name;
            });
            // Esc closes the help box and Enter then moves on. The order matters: without an open
            // help box, Esc would leave the form itself.
            run.console.press(key::ESC).press(key::ENTER);
        }
        // Enter on the last field went on at the first.
        const ExpectedField& first = screen.fields.front();
        run.console.check([&](const Screen& s) {
            EXPECT_EQ(s.cursor.row, screenRow(first.row));
            EXPECT_EQ(s.cursor.column, screenColumn(fieldColumn(first)));
        });
        run.console.press(key::F10);
        // A known background with a mark on it is put down before the screen opens. The form draws
        // its title on the same row 2, so a part that is not restored shows up in the comparison
        // below.
        run.kit.clearScreen(ATTR_MENU_SCREEN);
        run.kit.screen().write(2, 30, "under the screen", 0x71);
        const Screen under = run.kit.screen();
        // The script runs here. The return value tells the menu to stay up rather than to end the
        // session.
        EXPECT_EQ(run.open(screen.open), STAY_IN_MENU);
        EXPECT_EQ(run.console.stepsLeft(), 0u);
        // A beep would mean that a key of the walk was refused, even if the cursor happened to end
        // up in the right place.
        EXPECT_EQ(run.console.beeps(), 0);
        // The screen under it is back, without a cursor.
        Screen after = run.kit.screen();
        EXPECT_FALSE(after.cursor.visible);
        // Comparing screens includes the cursor, which was checked separately just above, so it is
        // evened out to leave only the cells to compare.
        after.cursor = under.cursor;
        EXPECT_TRUE(after == under);
    }
}

// --------------------------------------------------------------- copy-back

// The record offsets whose bytes differ.
std::vector<std::size_t> changedOffsets(const ConfigImage& before, const ConfigImage& after) {
    std::vector<std::size_t> offsets;
    // Only the record is compared. Banner lines and pull-down menus are kept outside it, so a test
    // that cares about them has to look at them itself.
    const auto a = before.record.bytes();
    const auto b = after.record.bytes();
    // The offsets come out in rising order, so expected lists must be written in rising order too.
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            offsets.push_back(i);
        }
    }
    return offsets;
}

std::vector<std::size_t> offsetRange(std::size_t from, std::size_t count) {
    std::vector<std::size_t> offsets;
    // A count of 0 gives an empty list.
    for (std::size_t i = 0; i < count; ++i) {
        offsets.push_back(from + i);
    }
    return offsets;
}

HeadlessConsole& toField(HeadlessConsole& c, int n) {
    // Counts from the first field as 0, so it has to be used while the cursor is still there.
    // Enter on the way leaves the fields it passes unchanged. The console is returned so that more
    // keys can be chained on.
    for (int i = 0; i < n; ++i) {
        c.press(key::ENTER);
    }
    return c;
}

// Offset of the Display window, for the cases that name a label's slot by its raw position in the
// record.
constexpr std::size_t DISPLAY = rec::DISPLAY_WINDOW.offset;

TEST(ScreenCopyBack, ConsultationBackgroundGoesIntoAllFivePairs) {
    ScreenRun run;
    // A full copy, taken before the run, to compare the record with afterwards.
    const ConfigImage before = run.image;
    // Question text BRIGHT BLUE -> BRIGHT GREEN -> BRIGHT CYAN -> BRIGHT RED.
    run.console.press(key::F2).press(key::F2).press(key::F2);
    // The three F2 presses before changed field 0; five Enters lead to Background Color, where one
    // F2 gives BLUE. The check finds the background at 4 + 17 + 1 + 1 = column 23 and the question
    // colour at 7 + 20 + 1 + 1 = column 29.
    toField(run.console, 5).press(key::F2).check([](const Screen& s) {
        EXPECT_EQ(s.text(15, 23, 15), "BLUE           ");
        EXPECT_EQ(s.text(9, 29, 15), "BRIGHT RED     ");
    });
    run.console.press(key::F10);
    run.open(confman::configureConsultation);
    const ConfigImage& i = run.image;
    using P = ColorPair;
    // The question pair is the only one whose foreground changed, from 9 to 12; all five share the
    // new background 1.
    EXPECT_EQ(colorsOf(i, rec::QUESTION_TEXT_COLORS), (P{12, 1}));
    EXPECT_EQ(colorsOf(i, rec::ANSWER_TEXT_COLORS), (P{11, 1}));
    EXPECT_EQ(colorsOf(i, rec::ERROR_TEXT_COLORS), (P{12, 1}));
    EXPECT_EQ(colorsOf(i, rec::EXPLANATION_TEXT_COLORS), (P{7, 1}));
    EXPECT_EQ(colorsOf(i, rec::CONSULTATION_COLORS), (P{7, 1}));
    // Offset 16 is the question foreground and the five odd offsets are the backgrounds. The
    // foregrounds in between, 18 to 24, must not appear.
    EXPECT_EQ(changedOffsets(before, run.image),
              (std::vector<std::size_t>{16, 17, 19, 21, 23, 25}));
}

TEST(ScreenCopyBack, GeneralSwitchesTheirBitsOnly) {
    // flags is the word before the screen opens, field the number of Enters to the switch, and
    // stored the word expected afterwards.
    struct FlagCase {
        const char* name;
        std::uint16_t flags;
        int field;
        int presses; // F2
        std::uint16_t stored;
    };
    // The high bits of 0xF000 belong to no switch on the screen; they are set so that a store that
    // rebuilt the whole word would lose them and be noticed. In the third case only bit 1 is set:
    // the field reads bit 0, shows OFF, and writes that to both bits even though no key changed
    // it, so 0x0002 becomes 0.
    const FlagCase cases[] = {
        {"Input/Output OFF clears bits 0 and 1", 0xF00B, 2, 1, 0xF008},
        {"Input/Output ON sets both", 0xF008, 2, 1, 0xF00B},
        {"Input/Output shows input and sets output alike", 0x0002, 2, 0, 0x0000},
        {"Double Quote ON sets bit 2", 0xF00B, 3, 1, 0xF00F},
        {"Pull-Down Menus DELIVERY ONLY clears bit 3", 0xF00B, 6, 1, 0xF003},
        {"untouched, the defaults stay", 0x000B, 0, 0, 0x000B},
    };
    for (const FlagCase& c : cases) {
        ScreenRun run;
        le::put16(run.image.record.bytes(), rec::IO_FLAGS, c.flags);
        const ConfigImage before = run.image;
        // Field 0 adds no key at all, which makes the last case a plain open and close.
        toField(run.console, c.field);
        for (int i = 0; i < c.presses; ++i) {
            run.console.press(key::F2);
        }
        // Esc stores the fields just as F10 does; it does not throw the edits away.
        run.console.press(key::ESC);
        run.open(confman::configureGeneral);
        // wordOf() gives a negative number for a word with its top bit set, so it is cast back
        // before comparing with the unsigned expectation.
        EXPECT_EQ(static_cast<std::uint16_t>(wordOf(run.image, rec::IO_FLAGS)), c.stored) << c.name;
        EXPECT_EQ(wordOf(run.image, rec::INTERFACE_MODE), 3) << c.name;
        const std::vector<std::size_t> changed = changedOffsets(before, run.image);
        // Only these two offsets may differ. all_of() also accepts an empty list, as when the
        // flags are stored back unchanged; the expectation on the word itself covers a change that
        // failed to happen.
        EXPECT_TRUE(std::all_of(changed.begin(), changed.end(), [](std::size_t o) {
            return o == 2098 || o == 2099;
        })) << c.name;
    }
}

TEST(ScreenCopyBack, TextsTakeAtMostTheirSlotLessOneAndKeepTheBytesAfter) {
    // slot.size includes the terminator; typed is how many characters are sent and stored how many
    // of them must arrive.
    struct SlotCase {
        const char* name;
        Opener open;
        int field;
        RecordField slot; // in the record
        int typed;
        int stored;
    };
    // The limit is the smaller of the field's width and the slot's size less one. The startup
    // command's field is 61 wide, but its slot of 30 allows 29 characters, so 32 of 61 are
    // refused. The default path works the other way round: its field of 56 stops the typing before
    // the slot is full.
    const SlotCase cases[] = {
        {"top level prompt", confman::configureConsultation, 6, rec::TOP_LEVEL_PROMPT, 31, 29},
        {"a label of 29", windowScreen(WindowId::DISPLAY), 3, {DISPLAY + 14, 30}, 29, 29},
        {"a window label", windowScreen(WindowId::DISPLAY), 3, {DISPLAY + 14, 30}, 31, 29},
        {"a menu box label", confman::configureMenuBox, 8, {rec::MENU_BOX.offset + 20, 30}, 31, 29},
        {"the default path (its field is 56 wide)", confman::configureGeneral, 0, rec::DEFAULT_PATH,
         60, 56},
        {"the startup command", confman::configureGeneral, 4, rec::STARTUP_COMMAND, 61, 29},
        {"the message line", confman::configureGeneral, 7, rec::MESSAGE_LINE, 80, 78},
    };
    for (const SlotCase& c : cases) {
        ScreenRun run;
        auto bytes = run.image.record.bytes();
        // The slot is filled to its last usable byte, so that each byte the store leaves alone can
        // be recognised afterwards.
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(c.slot.offset), c.slot.size - 1,
                    'Q');
        bytes[c.slot.offset + c.slot.size - 1] = 0;
        const ConfigImage before = run.image;
        // F5 empties the field first. Otherwise the old text would still take up room and the
        // number of accepted characters would be different.
        toField(run.console, c.field).press(key::F5).type(std::string(c.typed, 'x'));
        run.console.press(key::F10);
        run.open(c.open);
        const auto after = run.image.record.bytes();
        const auto at = [&](std::size_t i) { return after[c.slot.offset + i]; };
        // Compares the raw bytes by count instead of reading up to a terminator; the terminator is
        // checked on its own next.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&after[c.slot.offset]),
                              static_cast<std::size_t>(c.stored)),
                  std::string(c.stored, 'x'))
            << c.name;
        EXPECT_EQ(at(static_cast<std::size_t>(c.stored)), 0) << c.name;
        // Runs from the byte after the new terminator to the last but one. With 29 characters in a
        // slot of 30 there are none and the loop is skipped; for the default path it starts at
        // byte 57.
        for (std::size_t i = static_cast<std::size_t>(c.stored) + 1; i + 1 < c.slot.size; ++i) {
            EXPECT_EQ(at(i), 'Q') << c.name << ": byte " << i << " after the terminator";
        }
        EXPECT_EQ(at(c.slot.size - 1), 0) << c.name;
        // The characters and the terminator (already 0 after a full slot).
        const bool full = static_cast<std::size_t>(c.stored) + 1 == c.slot.size;
        // A full slot of 30 changes 29 bytes, its last byte having been 0 before. The default path
        // changes 57: its 56 characters and a terminator that replaces a 'Q'.
        EXPECT_EQ(changedOffsets(before, run.image),
                  offsetRange(c.slot.offset, static_cast<std::size_t>(c.stored) + (full ? 0 : 1)))
            << c.name;
        // One beep for each character past the limit: 2 for the top level prompt, 4 for the
        // default path.
        EXPECT_EQ(run.console.beeps(), c.typed - c.stored) << c.name;
    }
}

TEST(ScreenCopyBack, FieldsAScreenDoesNotOfferKeepTheirValues) {
    // setUp plants values that the screen has no field for, keys makes one edit that is visible,
    // and changed lists the only offsets that may differ afterwards.
    struct KeptCase {
        const char* name;
        Opener open;
        std::function<void(ConfigImage&)> setUp;
        std::vector<int> keys;
        std::vector<std::size_t> changed;
    };
    const std::size_t answer = rec::ANSWER_WINDOW.offset;
    const std::size_t fileBox = rec::FILE_BOX.offset;
    const std::size_t menuBox = rec::MENU_BOX.offset;
    // Each case does make an edit, because a screen that stored nothing would keep the hidden
    // values as well. In the first, "ANSWER" becomes "Z": the first byte changes and the second
    // turns into the terminator, while the rest of the old word stays behind it. That gives two
    // offsets, 14 and 15.
    const KeptCase cases[] = {
        {"the Answer window's scroll size",
         windowScreen(WindowId::ANSWER),
         [](ConfigImage& i) {
             putWord(i, windowField(WindowId::ANSWER, win::SCROLL_BUFFER_SIZE), 77);
         },
         {key::ENTER, key::ENTER, key::F5, 'Z'}, // the Top Left label "ANSWER" -> "Z"
         {answer + 14, answer + 15}},
        {"the File Box's border type and scroll size",
         windowScreen(WindowId::FILE_BOX),
         [](ConfigImage& i) {
             // Both values belong to fields that the box form lacks, so the one foreground changed
             // by F2 must be the only difference.
             putWord(i, windowField(WindowId::FILE_BOX, win::BORDER_TYPE), 2);
             putWord(i, windowField(WindowId::FILE_BOX, win::SCROLL_BUFFER_SIZE), 33);
         },
         {key::F2}, // BRIGHT WHITE -> BRIGHT BLUE
         {fileBox}},
        {"the menu box's border type, position, centre labels and scroll size",
         confman::configureMenuBox,
         [](ConfigImage& i) {
             // Rebases a field of the menu box into the record, as windowField() does for a
             // window.
             const auto at = [](RecordField f) { return within(rec::MENU_BOX, f); };
             putWord(i, at(box::BORDER_TYPE), 3);
             putWord(i, at(box::START_ROW), 5);
             putWord(i, at(box::START_COLUMN), 6);
             // The menu box form shows the four corner labels but not the centre ones, so these
             // texts have to survive a store that writes their neighbours.
             confman::writeRecordText(i.record.bytes(), at(within(box::LABELS, labels::TOP_CENTER)),
                                      "X");
             confman::writeRecordText(i.record.bytes(),
                                      at(within(box::LABELS, labels::BOTTOM_CENTER)), "Y");
             putWord(i, at(box::SCROLL_BUFFER_SIZE), 44);
         },
         {key::PGUP, key::UP,   key::UP,   key::UP,   key::DOWN, key::DOWN, key::DOWN, key::DOWN,
          key::DOWN, key::DOWN, key::DOWN, key::DOWN, key::DOWN, key::DOWN, key::DOWN, key::DOWN,
          key::DOWN, key::DOWN, key::F5,   '1',       '0'}, // Height: 18 -> 10
         {menuBox + 18}},
    };
    for (const KeptCase& c : cases) {
        ScreenRun run;
        c.setUp(run.image);
        const ConfigImage before = run.image;
        // Runs before the first key: the scroll size must not be offered on these screens,
        // otherwise the case would not be about a hidden field.
        run.console.check([&](const Screen& s) {
            for (int r = 0; r < SCREEN_ROWS; ++r) {
                EXPECT_EQ(s.text(r).find("Scroll Buffer Size:"), std::string::npos) << c.name;
            }
        });
        // In the menu box case the Page Up and Up keys leave the cursor on the first field, and
        // the fourteen Downs then count to field 14, Height. Going from 18 to 10 alters only the
        // low byte of that word.
        for (const int k : c.keys) {
            run.console.press(k);
        }
        run.console.press(key::ESC);
        run.open(c.open);
        EXPECT_EQ(changedOffsets(before, run.image), c.changed) << c.name;
    }
}

TEST(ScreenCopyBack, NumbersAreCheckedEachAgainstItsOwnRange) {
    // field is the number of Enters from the first field. A case that names no screen runs on the
    // Display window.
    struct RangeCase {
        int field;
        const char* typed;
        const char* message;
        Opener open = windowScreen(WindowId::DISPLAY);
    };
    const char* const scrollRange = "Number must be from 0 to 999.";
    // The values lie just outside a limit where they can: row 24 against 23, column 80 against 79,
    // height 0 and 25 around 1 to 24. The wrong text of "1." is about its form, not its size, and
    // gets a message of its own.
    const RangeCase cases[] = {
        {9, "24", "Number must be from 0 to 23."},
        {10, "80", "Number must be from 0 to 79."},
        {11, "0", "Number must be from 1 to 24."},
        {11, "25", "Number must be from 1 to 24."},
        {12, "0", "Number must be from 1 to 80."},
        {9, "-1", "Number must be from 0 to 23."},
        {9, "1.", "Decimal point not allowed."},
        // Every scroll buffer size takes 0 to 999 lines.
        {2, "-1", scrollRange},
        {2, "-99", scrollRange, windowScreen(WindowId::QUESTION)},
        {2, "-1", scrollRange, confman::configurePanels},
        {3, "-5", scrollRange, confman::configurePanels},
        {4, "-50", scrollRange, confman::configurePanels},
        {5, "-1", scrollRange, confman::configurePanels},
        {8, "-1", scrollRange, confman::configureConsultation},
    };
    for (const RangeCase& c : cases) {
        ScreenRun run;
        const ConfigImage before = run.image;
        // F10 is refused while the field is wrong, so the form stays up and the message can be
        // read in the following check.
        toField(run.console, c.field).press(key::F5).type(c.typed).press(key::F10);
        run.console.check([&](const Screen& s) {
            EXPECT_EQ(trimmed(s.text(22, 1, 77)), c.message) << c.typed;
            EXPECT_EQ(s.at(22, 1).attr, 0x04);
        });
        run.console.press(key::ESC); // refused as well: the field is still wrong
        // 5 lies within every range of the table, so the same correction works for all the cases
        // and this F10 closes the form.
        run.console.press(key::F5).type("5").press(key::F10);
        run.open(c.open);
        EXPECT_EQ(run.console.stepsLeft(), 0u) << c.typed;
        // 5 fits in the low byte and the high byte was 0 already, so exactly one byte differs. A
        // refused number that had reached the record would show up here or in the value.
        EXPECT_EQ(changedOffsets(before, run.image).size(), 1u) << c.typed; // the 5 alone
    }
    // Both ends of the scroll sizes' range pass.
    for (const char* const typed : {"0", "999"}) {
        // 999 fills all three columns of the field, so this also shows that the widest legal
        // number can be typed.
        ScreenRun run;
        toField(run.console, 2).press(key::F5).type(typed).press(key::F10);
        run.open(confman::configurePanels);
        EXPECT_EQ(run.console.stepsLeft(), 0u) << typed;
        EXPECT_EQ(wordOf(run.image, rec::REASONING_SCROLL_SIZE), std::stoi(typed));
    }
    // No check joins two fields: row 20 with height 15, and width 80, are stored.
    ScreenRun run;
    // Row 20 plus height 15 makes 35, far past the bottom of the screen, yet each number is within
    // its own range and is accepted. Esc at the end stores like F10.
    toField(run.console, 9).press(key::F5).type("20").press(key::ENTER).press(key::ENTER);
    run.console.type("15").press(key::ENTER).press(key::F5).type("80").press(key::ESC);
    run.open(windowScreen(WindowId::DISPLAY));
    EXPECT_EQ(wordOf(run.image, windowField(WindowId::DISPLAY, win::START_ROW)), 20);
    EXPECT_EQ(wordOf(run.image, windowField(WindowId::DISPLAY, win::HEIGHT)), 15);
    EXPECT_EQ(wordOf(run.image, windowField(WindowId::DISPLAY, win::WIDTH)), 80);
}

// A stored number wider than its field, cut to the width, would read as
// another number (32767 as "327"): it shows as a row of '*', kept when the
// field is passed through and replaced whole by what is typed.
TEST(ScreenCopyBack, ANumberTooWideForItsFieldShowsStarsAndIsKeptUntilTyped) {
    // message stays empty unless the typed number is meant to be refused; in that case expected is
    // the 7 typed as a correction.
    const struct {
        const char* name;
        std::int16_t stored;
        const char* typed; // nullptr: passed through
        int expected;
        const char* message = "";
    } cases[] = {
        {"32767 passed through", 32767, nullptr, 32767},
        {"-100 passed through", -100, nullptr, -100},
        {"5 typed over 32767", 32767, "5", 5},
        {"-1 typed over 32767", 32767, "-1", 7, "Number must be from 0 to 999."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenRun run;
        putWord(run.image, rec::REASONING_SCROLL_SIZE, c.stored);
        // The two Enters stop on the Reasoning Window field itself, so the stars are seen while it
        // is current and nothing has been typed.
        toField(run.console, 2).check([&](const Screen& s) {
            std::string row;
            int at = -1;
            // Stops at the first row with the label, so row still holds that row afterwards.
            for (int r = 0; r < 25 && at < 0; ++r) {
                row = s.text(r, 0, 80);
                const std::size_t label = row.find("Reasoning Window:");
                // The label's 17 characters and the blank after it give 18. The result is an
                // offset in the string, not a screen column, since a border character can take
                // several bytes; it is used only to cut the same string.
                at = label == std::string::npos ? -1 : static_cast<int>(label) + 18;
            }
            ASSERT_GE(at, 0);
            // Three stars fill the field and the blank behind them shows that it is no wider.
            EXPECT_EQ(row.substr(static_cast<std::size_t>(at), 4), "*** ");
        });
        // Typed without F5 first: the new digits must replace the whole row of stars, not mix with
        // it.
        if (c.typed != nullptr) {
            run.console.type(c.typed);
        }
        run.console.press(key::ENTER);
        // A refused number keeps the cursor in the field, so the correction goes into the same
        // place.
        if (*c.message != '\0') {
            run.console.check(
                [&](const Screen& s) { EXPECT_EQ(trimmed(s.text(22, 1, 77)), c.message); });
            run.console.press(key::F5).type("7"); // cleared and typed again
        }
        run.console.press(key::F10);
        run.open(confman::configurePanels);
        EXPECT_EQ(run.console.stepsLeft(), 0u);
        // For a number passed through, this is the full 16-bit value, so 32767 must not come back
        // as the 327 that three columns could hold.
        EXPECT_EQ(static_cast<std::int16_t>(wordOf(run.image, rec::REASONING_SCROLL_SIZE)),
                  c.expected);
    }
}

TEST(ScreenCopyBack, AnUntouchedUnknownStoredCodeIsKeptAndAStepStoresTheName) {
    // expect looks at the finished record, so a case can check one byte, a word or several pairs.
    struct CodeCase {
        const char* name;
        Opener open;
        std::function<void(ConfigImage&)> setUp;
        std::vector<int> keys;
        std::function<void(const ConfigImage&)> expect;
    };
    const std::size_t display = DISPLAY;
    // Colour 8 has no name in the list, so its field is empty. Left alone, the 8 stays; F2 goes
    // from the empty text to the first name, code 0, and Shift-F2 to the last, code 13. Keeping
    // the code matters because merely opening and accepting a screen must not alter a file that
    // holds other values.
    const CodeCase cases[] = {
        {"dark grey kept",
         confman::configurePanels,
         [](ConfigImage& i) { putByte(i, rec::PANELS_FORE_COLOR, 8); },
         {},
         [](const ConfigImage& i) { EXPECT_EQ(byteOf(i, rec::PANELS_FORE_COLOR), 8); }},
        {"F2 from the empty text stores the first colour",
         confman::configurePanels,
         [](ConfigImage& i) { putByte(i, rec::PANELS_FORE_COLOR, 8); },
         {key::F2},
         [](const ConfigImage& i) { EXPECT_EQ(byteOf(i, rec::PANELS_FORE_COLOR), 0); }},
        {"Shift-F2 from it the last",
         confman::configurePanels,
         [](ConfigImage& i) { putByte(i, rec::PANELS_FORE_COLOR, 8); },
         {key::SHIFT_F2},
         [](const ConfigImage& i) { EXPECT_EQ(byteOf(i, rec::PANELS_FORE_COLOR), 13); }},
        {"a bright background kept",
         confman::configurePanels,
         [](ConfigImage& i) { putByte(i, rec::PANELS_BACK_COLOR, 12); },
         {},
         [](const ConfigImage& i) { EXPECT_EQ(byteOf(i, rec::PANELS_BACK_COLOR), 12); }},
        {"border type 65535 kept",
         windowScreen(WindowId::DISPLAY),
         [](ConfigImage& i) { putWord(i, windowField(WindowId::DISPLAY, win::BORDER_TYPE), -1); },
         {},
         [display](const ConfigImage& i) {
             // Both bytes are checked, since a store that replaced only the low byte would still
             // leave half of the unknown code.
             EXPECT_EQ(i.record.bytes()[display + 4], 0xFF);
             EXPECT_EQ(i.record.bytes()[display + 5], 0xFF);
         }},
        {"interface mode 0 kept",
         confman::configureGeneral,
         [](ConfigImage& i) { putWord(i, rec::INTERFACE_MODE, 0); },
         {},
         [](const ConfigImage& i) { EXPECT_EQ(wordOf(i, rec::INTERFACE_MODE), 0); }},
        {"each pair's background kept under an unknown consultation background",
         confman::configureConsultation,
         [](ConfigImage& i) {
             // The pairs get different backgrounds on purpose, so that copying one over another
             // would be seen. The last, 9, is the one the Background Color field reads, and it has
             // no name there.
             putColors(i, rec::QUESTION_TEXT_COLORS, {9, 2});
             putColors(i, rec::ANSWER_TEXT_COLORS, {11, 3});
             putColors(i, rec::ERROR_TEXT_COLORS, {12, 4});
             putColors(i, rec::EXPLANATION_TEXT_COLORS, {7, 5});
             putColors(i, rec::CONSULTATION_COLORS, {7, 9});
         },
         {key::F2}, // the question text colour changes; the background is untouched
         [](const ConfigImage& i) {
             using P = ColorPair;
             // Only the foreground moves, 9 to 10. A background that is picked is spread to all
             // five pairs, but one that was not touched must leave 2, 3, 4, 5 and 9 as they are.
             EXPECT_EQ(colorsOf(i, rec::QUESTION_TEXT_COLORS), (P{10, 2}));
             EXPECT_EQ(colorsOf(i, rec::ANSWER_TEXT_COLORS), (P{11, 3}));
             EXPECT_EQ(colorsOf(i, rec::ERROR_TEXT_COLORS), (P{12, 4}));
             EXPECT_EQ(colorsOf(i, rec::EXPLANATION_TEXT_COLORS), (P{7, 5}));
             EXPECT_EQ(colorsOf(i, rec::CONSULTATION_COLORS), (P{7, 9}));
         }},
    };
    for (const CodeCase& c : cases) {
        ScreenRun run;
        c.setUp(run.image);
        for (const int k : c.keys) {
            run.console.press(k);
        }
        run.console.press(key::F10);
        run.open(c.open);
        // Set after the run, so it labels the failures of expect() but not those raised while the
        // screen is open.
        SCOPED_TRACE(c.name);
        c.expect(run.image);
    }
}

TEST(ScreenCopyBack, AnUnknownCodeShowsAnEmptyField) {
    ScreenRun run;
    putByte(run.image, rec::PANELS_FORE_COLOR, 8);
    run.console.check([](const Screen& s) {
        // The foreground field starts at screen row 9, column 20, and is blank over all 15
        // columns. The background one row down still shows its name, so the unknown code affects
        // its own field only.
        EXPECT_EQ(s.text(9, 20, 15), std::string(15, ' '));
        EXPECT_EQ(s.text(10, 20, 4), "CYAN");
    });
    run.console.press(key::F10);
    run.open(confman::configurePanels);
}

// ------------------------------------------------------------------ banner

TEST(Banner, LegalityRule) {
    struct LayoutCase {
        int borderType, row, column, width, height;
        bool legal;
    };
    // With a border the banner needs at least 5 columns and 3 rows, without one 3 and 1. Row plus
    // height may reach 24 and column plus width 80: 20 + 4 passes and 21 + 4 does not, 50 + 30
    // passes and 51 + 30 does not. Negative positions are refused even where the sum would fit.
    const LayoutCase cases[] = {
        {1, 20, 0, 30, 4, true},  {1, 21, 0, 30, 4, false}, // 21 + 4 = 25 reaches row 24
        {1, 0, 0, 5, 3, true},    {1, 0, 0, 4, 3, false},   {1, 0, 0, 5, 2, false},
        {0, 0, 0, 3, 1, true},    {0, 0, 0, 2, 1, false},   {0, 0, 0, 3, 0, false},
        {2, 0, 50, 30, 5, true},  {2, 0, 51, 30, 5, false}, {3, 0, 0, 80, 24, true},
        {1, -1, 0, 30, 5, false}, {1, 0, -1, 30, 5, false}, {0, 0, 0, 0, 0, false},
        {7, 0, 0, 4, 3, false}, // any border type but 0 takes a border's room
    };
    for (const LayoutCase& c : cases) {
        EXPECT_EQ(confman::bannerLayoutFits(c.borderType, c.row, c.column, c.width, c.height),
                  c.legal)
            << c.borderType << " " << c.row << " " << c.column << " " << c.width << " " << c.height;
    }
}

void setBanner(ConfigImage& image, int type, int row, int column, int width, int height) {
    // The parameters follow the order of bannerLayoutFits(), with width before height; all are
    // ints, so the compiler does not notice a swap.
    putWord(image, bannerField(win::BORDER_TYPE), type);
    putWord(image, bannerField(win::START_ROW), row);
    putWord(image, bannerField(win::START_COLUMN), column);
    putWord(image, bannerField(win::WIDTH), width);
    putWord(image, bannerField(win::HEIGHT), height);
}

TEST(Banner, LayoutKeepsALegalBannerAndZeroesAnIllegalOneAfterItsMessage) {
    // Row 20, height 4: legal, kept as it is.
    {
        // 20 + 4 = 24 is the last position that still fits, so the script needs no key for a
        // message box.
        ScreenRun run;
        setBanner(run.image, 1, 20, 0, 30, 4);
        const ConfigImage before = run.image;
        run.console.press(key::ESC);
        run.open(confman::configureBannerLayout);
        EXPECT_TRUE(changedOffsets(before, run.image).empty());
    }
    // Row 21, height 4, left unchanged: the message, then position and size 0.
    ScreenRun run;
    setBanner(run.image, 1, 21, 0, 30, 4);
    const RecordField bannerTopLeft = bannerField(within(win::LABELS, labels::TOP_LEFT));
    // A label is planted to show that the reset covers position and size only and leaves labels
    // and border type as they were.
    confman::writeRecordText(run.image.record.bytes(), bannerTopLeft, "BANNER");
    const ConfigImage before = run.image;
    Screen withMessage;
    // Accepting the form brings up the message box before the screen returns, so this check sees
    // the box and not the menu.
    run.console.press(key::F10).check([&](const Screen& s) {
        withMessage = s;
        EXPECT_EQ(s.text(10, 13, 1), "╔");
        EXPECT_EQ(s.text(16, 65, 1), "╝");
        EXPECT_EQ(s.at(11, 15).attr, 0x71);
        std::string shown;
        // Joining the rows with '|' keeps the empty fourth row visible in the comparison, as two
        // bars in a row.
        for (int r = 11; r <= 15; ++r) {
            shown += trimmed(s.text(r, 15, 49)) + "|";
        }
        EXPECT_EQ(shown, "The banner size and position you specified are|"
                         "illegal.  You must define a banner that will fit|"
                         "on the screen.||          Press any key to continue.|");
    });
    // The box waits for this key; without it the script would end while the screen is still open.
    run.console.press('x');
    run.open(confman::configureBannerLayout);
    EXPECT_EQ(wordOf(run.image, bannerField(win::START_ROW)), 0);
    EXPECT_EQ(wordOf(run.image, bannerField(win::START_COLUMN)), 0);
    EXPECT_EQ(wordOf(run.image, bannerField(win::WIDTH)), 0);
    EXPECT_EQ(wordOf(run.image, bannerField(win::HEIGHT)), 0);
    EXPECT_EQ(wordOf(run.image, bannerField(win::BORDER_TYPE)), 1);
    EXPECT_EQ(confman::readRecordText(run.image.record.bytes(), bannerTopLeft), "BANNER");
    const std::size_t banner = rec::BANNER.offset;
    // Row, width and height each lose a nonzero low byte. The column was 0 before, so it is reset
    // without appearing among the differences.
    EXPECT_EQ(changedOffsets(before, run.image),
              (std::vector<std::size_t>{banner + 6, banner + 10, banner + 12}));
    // What lay under the message box is back.
    EXPECT_EQ(run.kit.screen().text(10, 13, 1), " ");
}

TEST(Banner, TextNeedsALegalLayoutFirst) {
    ScreenRun run;
    // Replaces the legal banner that ScreenRun sets up, which would let the text screen open
    // straight away.
    setBanner(run.image, 1, 0, 0, 0, 0); // a new file's banner
    const ConfigImage before = run.image;
    run.console.check([](const Screen& s) {
        EXPECT_EQ(trimmed(s.text(11, 15, 49)), "Before defining the Banner Text, you must specify");
        EXPECT_EQ(s.text(1, 2, 7), "       "); // no text window behind it
    });
    // The one key closes the message, and the screen then returns at once without having offered
    // any field.
    run.console.press(key::ENTER);
    EXPECT_EQ(run.open(confman::configureBannerText), STAY_IN_MENU);
    EXPECT_TRUE(changedOffsets(before, run.image).empty());
    // The banner lines lie outside the record, so the comparison of offsets would not notice a
    // change in them.
    EXPECT_EQ(run.image.bannerLines, before.bannerLines);
}

TEST(Banner, TextIsTypedIntoTheBannerLinesWhereTheBannerStands) {
    // Both keys must store the text in the same way, so the whole test is run once for each.
    for (const int accept : {key::F10, key::ESC}) {
        ScreenRun run; // row 3, column 10, 30 wide, 5 high, single border: 3 lines of 26
        // Border and one blank on each side leave 30 - 4 = 26 columns, and the border rows leave 5
        // - 2 = 3 lines. The first field is therefore at row 4, column 12.
        setBanner(run.image, 1, 3, 10, 30, 5);
        run.image.setBannerText(1, std::string(40, 'L')); // longer than its field
        run.image.setBannerText(3, "beyond the text area");
        run.console.check([](const Screen& s) {
            EXPECT_EQ(s.text(3, 10, 2), "┌─");
            EXPECT_EQ(s.text(7, 39, 1), "┘");
            EXPECT_EQ(s.at(3, 10).attr, 0x30); // attribute 9, border too
            EXPECT_EQ(s.at(4, 12).attr, 0x30);
            // The field shows 26 of the 40 characters, with the blank margins on both sides.
            EXPECT_EQ(s.text(5, 11, 28), " " + std::string(26, 'L') + " ");
            EXPECT_EQ(s.at(2, 10), (Cell{' ', 0x17})); // the blank screen around it
            EXPECT_EQ(s.text(24, 22, 34), "Press F1 for Help, F10 to Accept  ");
            EXPECT_EQ(s.at(24, 22).attr, 0x71);
            EXPECT_EQ(s.at(24, 21).attr, 0x17);
            EXPECT_EQ(s.cursor.row, 4);
            EXPECT_EQ(s.cursor.column, 12);
            EXPECT_EQ(trimmed(s.text(23)), ""); // no prompt line
        });
        run.console.type("Hello banner").press(key::ENTER).press(key::ENTER);
        // The 27th character finds the field full and beeps. Enter on the last line then goes
        // round to the first.
        run.console.type(std::string(27, 'x')).press(key::ENTER); // one too many: a beep
        run.console.check([](const Screen& s) { EXPECT_EQ(s.cursor.row, 4); }); // back on line 0
        run.console.press(key::F1).check([](const Screen& s) {
            EXPECT_EQ(trimmed(s.text(14, 3, 74)), "Enter any ASCII text to define your banner.");
        });
        // Esc closes the help box opened just before; only the key after it acts on the text
        // screen.
        run.console.press(key::ESC).press(accept);
        run.open(confman::configureBannerText);
        EXPECT_EQ(run.console.beeps(), 1);
        EXPECT_EQ(run.image.bannerText(0), "Hello banner");
        // Although only 26 characters were on view, all 40 are still there, because a line that
        // was not edited is not written back from its field.
        EXPECT_EQ(run.image.bannerText(1), std::string(40, 'L')); // untouched
        EXPECT_EQ(run.image.bannerText(2), std::string(26, 'x'));
        EXPECT_EQ(run.image.bannerText(3), "beyond the text area");
        EXPECT_EQ(run.kit.screen().text(3, 10, 2), "  "); // the menus' screen is back

        // The file holds 5 lines of 30 bytes after the record.
        test_support::TempDir dir;
        // Saving applies another limit than typing does: the file takes lines by the banner's full
        // stored width of 30, border included.
        ASSERT_TRUE(confman::saveConfiguration(run.image, dir.file("j6.cfg")).ok());
        const std::vector<unsigned char> file = test_support::readFile(dir.file("j6.cfg"));
        auto line = [&](int i) {
            const auto start = file.begin() + 2102 + i * 30;
            return std::string(start, start + 30);
        };
        EXPECT_EQ(line(0), std::string("Hello banner") + std::string(18, '\0'));
        // In memory the line still has 40 characters; the file takes the first 30, with no room
        // left for a terminator.
        EXPECT_EQ(line(1), std::string(30, 'L'));
        EXPECT_EQ(line(2), std::string(26, 'x') + std::string(4, '\0'));
        // The line has no field on the screen but is within the height of 5, so it is saved,
        // padded with zeros to 30.
        EXPECT_EQ(line(3), std::string("beyond the text area") + std::string(10, '\0'));
        EXPECT_EQ(line(4), std::string(30, '\0'));
    }
}

// --------------------------------------------------- from the menu items

TEST(Screens, EveryMenuItemOpensItsScreen) {
    // title is searched for in row 2, where the forms draw it, so its column does not matter.
    struct ItemCase {
        std::vector<int> keys; // from the bar's first item
        const char* title;
    };
    // A letter that fits one item opens it at once, as 'q' or 'f' does. Prompt Box and the
    // pull-down menu box share the letter 'p', so there it only moves the bar: once to the first,
    // twice to the second, and Enter opens it. The first 'p' in those rows is the one that opens
    // the pull-down.
    const ItemCase cases[] = {
        {{key::ENTER, key::ENTER}, "PANELS CONFIGURATION"},
        {{key::ENTER, key::DOWN, key::ENTER}, "CONSULTATION WINDOW CONFIGURATION"},
        {{key::ENTER, key::DOWN, key::DOWN, key::ENTER}, "DISPLAY WINDOW CONFIGURATION"},
        {{key::ENTER, 'q'}, "QUESTION WINDOW CONFIGURATION"},
        {{key::ENTER, key::END, key::ENTER}, "ANSWER WINDOW CONFIGURATION"},
        {{'p', 'f'}, "FILE BOX CONFIGURATION"},
        {{'p', 'p', key::ENTER}, "PROMPT BOX CONFIGURATION"},
        {{'p', 'e'}, "EDIT BOX CONFIGURATION"},
        {{'p', 'c'}, "CONFIRMATION BOX CONFIGURATION"},
        {{'p', 'p', 'p', key::ENTER}, "PULL-DOWN MENU BOX CONFIGURATION"},
        {{'b', 'l'}, "SYSTEM BANNER CONFIGURATION"},
        {{'g'}, "GENERAL PARAMETER CONFIGURATION"},
    };
    for (const ItemCase& c : cases) {
        test_support::TempDir dir;
        HeadlessConsole console;
        Kit kit(console);
        // The forms opened through the session use the same keys as when ScreenRun opens them, so
        // they are set here too.
        kit.setFormKeys(confman::standardFormKeys());
        ConfigImage image;
        confman::setDefaultConfiguration(image);
        confman::Session session{image, "j6.cfg", dir.file("j6.cfg"),
                                 false, 0,        confman::configurationScreens(kit, image)};
        for (const int k : c.keys) {
            console.press(k);
        }
        // A visible cursor shows that the form is waiting for input and not just that its title
        // has been drawn.
        console.check([&](const Screen& s) {
            EXPECT_NE(s.text(2).find(c.title), std::string::npos) << c.title;
            EXPECT_TRUE(s.cursor.visible);
        });
        console.press(key::ESC);
        // Unlike ScreenRun, this image keeps the default banner of size 0, so leaving its layout
        // form brings up the message and one more key is needed. Without it, the next key of the
        // script would be taken by the box.
        if (std::strcmp(c.title, "SYSTEM BANNER CONFIGURATION") == 0) {
            console.press(' '); // a new file's banner does not fit: the message
        }
        // Back in the menu the cursor is hidden again, which tells it apart from a form still on
        // the screen.
        console.check([&](const Screen& s) {
            EXPECT_EQ(s.text(1, 2, 7), "Windows") << c.title; // the menu is back
            EXPECT_FALSE(s.cursor.visible);
        });
        // The first Esc closes the pull-down if one is open, so that End reaches Exit on the bar;
        // 'n' then answers the question about saving.
        console.press(key::ESC).press(key::END).press(key::ENTER).press('n');
        EXPECT_EQ(confman::runSession(kit, session), 0);
        // Steps left over would mean that the session ended early and some of the checks above
        // never ran.
        EXPECT_EQ(console.stepsLeft(), 0u) << c.title;
    }
}

} // namespace
