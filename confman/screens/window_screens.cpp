// The Panels, Consultation and window screens.
#include "config_file/config_record_layout.h"
#include "confman/screens/screen_engine.h"
#include "confman/screens/screen_texts.h"
#include "confman/screens/screens.h"

#include <array>

namespace confman {

namespace {

using namespace texts;
namespace rec = record_layout;
namespace win = window_layout;
using K = FieldKind;
using S = StoredAs;

// Turns the place of a label inside the LABELS block into its place inside the whole window
// record, which is what the engine needs in StoredValue::at. Pass only fields of labels_layout: a
// field already counted from the start of the record would have the block's offset applied to it
// as well.
constexpr RecordField label(RecordField which) {
    return layout::within(win::LABELS, which);
}

// The lines a window keeps for scrolling back: what its three digits can say, never below 0.
constexpr FieldRangeSpec SCROLL_SIZE_RANGE{0, 999};

// Headings stand two rows above the first field of their group: COLOR at row 6, its fields from
// row 8. Counted on the screen, {6, 9} is row 7, column 10. No attribute is given, so each takes
// ATTR_HEADING.
constexpr ScreenText PANELS_TEXTS[] = {
    {6, 9, "COLOR"},
    {6, 44, "SCROLL BUFFER SIZE"},
    {15, 56, "BORDER"},
};

// clang-format off
constexpr ScreenField PANELS_FIELDS[] = {
    {8, 1, "Foreground Color:", K::FORE_COLOR, 15, {rec::PANELS_FORE_COLOR, S::BYTE}, PROMPT_COLOR, HELP_FORE},
    {9, 1, "Background Color:", K::BACK_COLOR, 15, {rec::PANELS_BACK_COLOR, S::BYTE}, PROMPT_COLOR, HELP_BACK},
    {8, 46, "Reasoning Window:", K::NUMBER, 3, {rec::REASONING_SCROLL_SIZE, S::WORD}, PROMPT_NUMBER, HELP_SCROLL_SIZE, SCROLL_SIZE_RANGE},
    {9, 49, "Events Window:", K::NUMBER, 3, {rec::EVENTS_SCROLL_SIZE, S::WORD}, PROMPT_NUMBER, HELP_SCROLL_SIZE, SCROLL_SIZE_RANGE},
    {10, 45, "Conclusion Window:", K::NUMBER, 3, {rec::CONCLUSION_SCROLL_SIZE, S::WORD}, PROMPT_NUMBER, HELP_SCROLL_SIZE, SCROLL_SIZE_RANGE},
    {11, 48, "Options Window:", K::NUMBER, 3, {rec::OPTIONS_SCROLL_SIZE, S::WORD}, PROMPT_NUMBER, HELP_SCROLL_SIZE, SCROLL_SIZE_RANGE},
    {17, 45, "Foreground Color:", K::FORE_COLOR, 15, {rec::PANELS_BORDER_FORE_COLOR, S::BYTE}, PROMPT_COLOR, HELP_BORDER_FORE},
    {18, 45, "Background Color:", K::BACK_COLOR, 15, {rec::PANELS_BORDER_BACK_COLOR, S::BYTE}, PROMPT_COLOR, HELP_BORDER_BACK},
};
// clang-format on

constexpr ScreenText CONSULTATION_TEXTS[] = {
    {6, 9, "COLOR"},
    {17, 9, "TEXT"},
    {6, 44, "SCROLL BUFFER SIZE"},
};

// The one background is written into all five colour pairs.
constexpr RecordField OTHER_BACKGROUNDS[] = {
    backgroundOf(rec::QUESTION_TEXT_COLORS),
    backgroundOf(rec::ANSWER_TEXT_COLORS),
    backgroundOf(rec::ERROR_TEXT_COLORS),
    backgroundOf(rec::EXPLANATION_TEXT_COLORS),
};

// clang-format off
constexpr ScreenField CONSULTATION_FIELDS[] = {
    {8, 7, "Question Text Color:", K::FORE_COLOR, 15, {foregroundOf(rec::QUESTION_TEXT_COLORS), S::BYTE}, PROMPT_COLOR, HELP_TEXT_COLOR},
    {9, 9, "Answer Text Color:", K::FORE_COLOR, 15, {foregroundOf(rec::ANSWER_TEXT_COLORS), S::BYTE}, PROMPT_COLOR, HELP_TEXT_COLOR},
    {10, 10, "Error Text Color:", K::FORE_COLOR, 15, {foregroundOf(rec::ERROR_TEXT_COLORS), S::BYTE}, PROMPT_COLOR, HELP_TEXT_COLOR},
    {11, 4, "Explanation Text Color:", K::FORE_COLOR, 15, {foregroundOf(rec::EXPLANATION_TEXT_COLORS), S::BYTE}, PROMPT_COLOR, HELP_TEXT_COLOR},
    {13, 4, "Foreground Color:", K::FORE_COLOR, 15, {foregroundOf(rec::CONSULTATION_COLORS), S::BYTE}, PROMPT_COLOR, HELP_FORE},
    {14, 4, "Background Color:", K::BACK_COLOR, 15, {backgroundOf(rec::CONSULTATION_COLORS), S::BYTE, 0, 0, OTHER_BACKGROUNDS}, PROMPT_COLOR, HELP_BACK},
    {18, 6, "Top Level Prompt:", K::TEXT, 30, {rec::TOP_LEVEL_PROMPT, S::TEXT}, PROMPT_STRING_30, HELP_TOP_LEVEL_PROMPT},
    {19, 3, "Consultation Prompt:", K::TEXT, 30, {rec::CONSULTATION_PROMPT, S::TEXT}, PROMPT_STRING_30, HELP_CONSULTATION_PROMPT},
    {8, 49, "Consultation Window:", K::NUMBER, 3, {rec::CONSULTATION_SCROLL_SIZE, S::WORD}, PROMPT_NUMBER, HELP_SCROLL_SIZE, SCROLL_SIZE_RANGE},
};
// clang-format on

constexpr ScreenText WINDOW_TEXTS[] = {
    {5, 11, "WINDOW"}, {5, 40, "LABELS"}, {15, 9, "POSITION"}, {15, 34, "SIZE"}, {15, 56, "BORDER"},
};

// Offsets are within the WindowSettings record (the banner shares the first 194 bytes).
// clang-format off
constexpr ScreenField WINDOW_FIELDS_IN_ORDER[] = {
    {7, 2, "Foreground Color:", K::FORE_COLOR, 15, {win::FORE_COLOR, S::BYTE}, PROMPT_COLOR, HELP_FORE},
    {8, 2, "Background Color:", K::BACK_COLOR, 15, {win::BACK_COLOR, S::BYTE}, PROMPT_COLOR, HELP_BACK},
    {9, 0, "Scroll Buffer Size:", K::NUMBER, 3, {win::SCROLL_BUFFER_SIZE, S::WORD}, PROMPT_NUMBER, HELP_SCROLL_SIZE, SCROLL_SIZE_RANGE, Offer::WHEN_SCROLL_SIZE},
    {7, 38, "Top Left:", K::TEXT, 30, {label(labels_layout::TOP_LEFT), S::TEXT}, PROMPT_LABEL, HELP_LABEL_TOP_LEFT},
    {8, 37, "Top Right:", K::TEXT, 30, {label(labels_layout::TOP_RIGHT), S::TEXT}, PROMPT_LABEL, HELP_LABEL_TOP_RIGHT},
    {9, 35, "Bottom Left:", K::TEXT, 30, {label(labels_layout::BOTTOM_LEFT), S::TEXT}, PROMPT_LABEL, HELP_LABEL_BOTTOM_LEFT},
    {10, 34, "Bottom Right:", K::TEXT, 30, {label(labels_layout::BOTTOM_RIGHT), S::TEXT}, PROMPT_LABEL, HELP_LABEL_BOTTOM_RIGHT},
    {11, 36, "Top Center:", K::TEXT, 30, {label(labels_layout::TOP_CENTER), S::TEXT}, PROMPT_LABEL, HELP_LABEL_TOP_CENTER},
    {12, 33, "Bottom Center:", K::TEXT, 30, {label(labels_layout::BOTTOM_CENTER), S::TEXT}, PROMPT_LABEL, HELP_LABEL_BOTTOM_CENTER},
    {17, 4, "Starting Row: ", K::NUMBER, 2, {win::START_ROW, S::WORD}, PROMPT_ROW, HELP_START_ROW, FieldRangeSpec{0, 23}},
    {18, 1, "Starting Column: ", K::NUMBER, 2, {win::START_COLUMN, S::WORD}, PROMPT_COLUMN, HELP_START_COLUMN, FieldRangeSpec{0, 79}},
    {17, 28, "Height: ", K::NUMBER, 2, {win::HEIGHT, S::WORD}, PROMPT_HEIGHT, HELP_HEIGHT, FieldRangeSpec{1, 24}},
    {18, 29, "Width: ", K::NUMBER, 2, {win::WIDTH, S::WORD}, PROMPT_WIDTH, HELP_WIDTH, FieldRangeSpec{1, 80}},
    {17, 45, "Foreground Color:", K::FORE_COLOR, 15, {win::BORDER_FORE_COLOR, S::BYTE}, PROMPT_COLOR, HELP_BORDER_FORE},
    {18, 45, "Background Color:", K::BACK_COLOR, 15, {win::BORDER_BACK_COLOR, S::BYTE}, PROMPT_COLOR, HELP_BORDER_BACK},
    {19, 50, "Border Type:", K::BORDER_TYPE, 11, {win::BORDER_TYPE, S::WORD}, PROMPT_COLOR, HELP_BORDER_TYPE, std::nullopt, Offer::WHEN_BORDER_TYPE},
};
// clang-format on

struct WindowScreen {
    // Read only by windowScreensInIdOrder; the lookup itself goes by position in the array.
    WindowId window;
    // Filled by position: title, border type offered, scroll size offered, preview mark, preview
    // overlay. The two flags are both bool, so swapping them still compiles.
    ScreenOptions options;
};

// One row for each WindowId, in the order of the ids, because windowScreenOptions uses the id as
// the index. ANSWER has true, false: its form shows the border type but leaves out the scroll
// size. The first three rows name no overlay and keep the default "".
constexpr std::array<WindowScreen, WINDOW_COUNT> WINDOW_SCREENS = {{
    {WindowId::DISPLAY, {"DISPLAY WINDOW CONFIGURATION", true, true, "displayWindow"}},
    {WindowId::QUESTION, {"QUESTION WINDOW CONFIGURATION", true, true, "questionWindow"}},
    {WindowId::ANSWER, {"ANSWER WINDOW CONFIGURATION", true, false, "answerWindow"}},
    {WindowId::FILE_BOX, {"FILE BOX CONFIGURATION", false, false, "fileBox", "file-box"}},
    {WindowId::PROMPT_BOX, {"PROMPT BOX CONFIGURATION", false, false, "promptBox", "prompt-box"}},
    {WindowId::EDIT_BOX, {"EDIT BOX CONFIGURATION", false, false, "editBox", "edit-box"}},
    {WindowId::CONFIRMATION_BOX,
     {"CONFIRMATION BOX CONFIGURATION", false, false, "confirmationBox", "confirmation-box"}},
}};

// Compares each row's id with its index, so the row at index 1 must hold the id whose value is 1.
// A row left out is caught too: the array would end in a zero-filled entry, whose id 0 does not
// match its index.
constexpr bool windowScreensInIdOrder() {
    for (std::size_t i = 0; i < WINDOW_SCREENS.size(); ++i) {
        if (static_cast<std::size_t>(WINDOW_SCREENS[i].window) != i) {
            return false;
        }
    }
    return true;
}
// Stops the build when a WindowId is added or moved without its row, instead of letting a window
// open under another one's title and options.
static_assert(windowScreensInIdOrder());

} // namespace

// The layouts hold spans, not copies, so the tables they point to must live as long as the
// program, as these namespace-level arrays do. The extern declarations in screens.h make these
// constants visible to other sources; without them a const here would stay private to this one.
const ScreenLayout PANELS_LAYOUT{PANELS_TEXTS, PANELS_FIELDS};
// The order of the rows is the cursor order, not the order on the screen: the scroll size stands
// at row 8 but is reached last, after the two prompts at rows 18 and 19.
const ScreenLayout CONSULTATION_LAYOUT{CONSULTATION_TEXTS, CONSULTATION_FIELDS};
const ScreenLayout WINDOW_LAYOUT{WINDOW_TEXTS, WINDOW_FIELDS_IN_ORDER};

// The panel fields lie at offsets from the start of the configuration record, so the engine gets
// the whole record. Only the title is given, which leaves the screen without a preview mark or
// overlay.
int configurePanels(kit::Kit& kit, ConfigImage& image) {
    return runScreen(kit, image.record.bytes(), PANELS_LAYOUT, {"PANELS CONFIGURATION"});
}

// Works on the whole record, like configurePanels. Both flags are false because every field of
// this table is always offered; they are written out only to reach the two preview names behind
// them.
int configureConsultation(kit::Kit& kit, ConfigImage& image) {
    return runScreen(
        kit, image.record.bytes(), CONSULTATION_LAYOUT,
        {"CONSULTATION WINDOW CONFIGURATION", false, false, "consultationColors", "consultation"});
}

// The id is used as an index without a range check, so it must be one of the enumerators that have
// a row in WINDOW_SCREENS. The caller gets its own copy and may change it.
ScreenOptions windowScreenOptions(WindowId window) {
    return WINDOW_SCREENS[static_cast<std::size_t>(window)].options;
}

// settings must begin at the first byte of the window frame, since the table's offsets count from
// there. The scroll size is a 16-bit word, the two bytes between 194 and 196, so a caller with
// only 194 bytes must leave offersScrollSize false.
int editWindowSettings(kit::Kit& kit, std::span<std::uint8_t> settings,
                       const ScreenOptions& options) {
    return runScreen(kit, settings, WINDOW_LAYOUT, options);
}

// Picks the window's own bytes out of the record, so one table serves every window. They are
// passed on as a span, through which accepted values land directly in image.
int configureWindow(kit::Kit& kit, ConfigImage& image, WindowId window) {
    return editWindowSettings(kit, layout::bytesOf(image.record.bytes(), windowField(window)),
                              windowScreenOptions(window));
}

} // namespace confman
