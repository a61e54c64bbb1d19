// The Pull-Down Menu Box and General Parameter screens.
#include "config_file/config_record_layout.h"
#include "confman/screens/screen_engine.h"
#include "confman/screens/screen_texts.h"
#include "confman/screens/screens.h"

namespace confman {

namespace {

using namespace texts;
namespace rec = record_layout;
namespace box = menu_box_layout;
using K = FieldKind;
using S = StoredAs;

// Joins two steps of offsets: a label's place within the labels, and the labels' place within the
// menu box settings. The result still counts from the start of those settings, like the other
// offsets in the field table, and not from the start of the whole configuration record.
constexpr RecordField label(RecordField which) {
    return layout::within(box::LABELS, which);
}

// Each heading stands one row above the fields it names: "MENU BOX" on row 6 heads the colours on
// rows 7 and 8, and "SIZE" on row 18 heads the height and width on rows 19 and 20. Moving a group
// means changing both tables. Rows 1 and 3 belong to the title and the hint that runScreen adds.
constexpr ScreenText MENU_BOX_TEXTS[] = {
    {6, 5, "MENU BOX"},   {10, 5, "MENU BOX HIGHLITE BAR"},
    {14, 5, "MENU LINE"}, {18, 5, "MENU LINE HIGHLITE BAR"},
    {6, 40, "LABELS"},    {13, 56, "BORDER"},
    {18, 58, "SIZE"},
};

// Offsets are within the MenuBoxSettings record. Its border type, position,
// centre labels and scroll size are not on the screen.
// clang-format off
constexpr ScreenField MENU_BOX_FIELDS[] = {
    {7, 1, "Foreground Color:", K::FORE_COLOR, 15, {box::FORE_COLOR, S::BYTE}, PROMPT_COLOR, HELP_FORE},
    {8, 1, "Background Color:", K::BACK_COLOR, 15, {box::BACK_COLOR, S::BYTE}, PROMPT_COLOR, HELP_BACK},
    {11, 1, "Foreground Color:", K::FORE_COLOR, 15, {foregroundOf(box::HIGHLIGHT_COLORS), S::BYTE}, PROMPT_COLOR, HELP_HIGHLIGHT_FORE},
    {12, 1, "Background Color:", K::BACK_COLOR, 15, {backgroundOf(box::HIGHLIGHT_COLORS), S::BYTE}, PROMPT_COLOR, HELP_HIGHLIGHT_BACK},
    {15, 1, "Foreground Color:", K::FORE_COLOR, 15, {foregroundOf(box::MENU_LINE_COLORS), S::BYTE}, PROMPT_COLOR, HELP_MENU_LINE_FORE},
    {16, 1, "Background Color:", K::BACK_COLOR, 15, {backgroundOf(box::MENU_LINE_COLORS), S::BYTE}, PROMPT_COLOR, HELP_MENU_LINE_BACK},
    {19, 1, "Foreground Color:", K::FORE_COLOR, 15, {foregroundOf(box::MENU_LINE_HIGHLIGHT_COLORS), S::BYTE}, PROMPT_COLOR, HELP_MENU_LINE_HIGHLIGHT},
    {20, 1, "Background Color:", K::BACK_COLOR, 15, {backgroundOf(box::MENU_LINE_HIGHLIGHT_COLORS), S::BYTE}, PROMPT_COLOR, HELP_MENU_LINE_HIGHLIGHT},
    {7, 38, "Top Left:", K::TEXT, 30, {label(labels_layout::TOP_LEFT), S::TEXT}, PROMPT_LABEL, HELP_LABEL_TOP_LEFT},
    {8, 37, "Top Right:", K::TEXT, 30, {label(labels_layout::TOP_RIGHT), S::TEXT}, PROMPT_LABEL, HELP_LABEL_TOP_RIGHT},
    {9, 35, "Bottom Left:", K::TEXT, 30, {label(labels_layout::BOTTOM_LEFT), S::TEXT}, PROMPT_LABEL, HELP_LABEL_BOTTOM_LEFT},
    {10, 34, "Bottom Right:", K::TEXT, 30, {label(labels_layout::BOTTOM_RIGHT), S::TEXT}, PROMPT_LABEL, HELP_LABEL_BOTTOM_RIGHT},
    {14, 45, "Foreground Color:", K::FORE_COLOR, 15, {box::BORDER_FORE_COLOR, S::BYTE}, PROMPT_COLOR, HELP_BORDER_FORE},
    {15, 45, "Background Color:", K::BACK_COLOR, 15, {box::BORDER_BACK_COLOR, S::BYTE}, PROMPT_COLOR, HELP_BORDER_BACK},
    {19, 55, "Height: ", K::NUMBER, 2, {box::HEIGHT, S::WORD}, PROMPT_HEIGHT, HELP_HEIGHT, FieldRangeSpec{1, 24}},
    {20, 56, "Width: ", K::NUMBER, 2, {box::WIDTH, S::WORD}, PROMPT_WIDTH, HELP_WIDTH, FieldRangeSpec{1, 80}},
};
// clang-format on

constexpr ScreenText GENERAL_TEXTS[] = {
    {6, 9, "FILES"},
    {10, 9, "I/O"},
    {16, 3, "Message Line:", kit::ATTR_FORM}, // the message line's field has no label of its own
};

// Input and output are switched together: the field shows input and sets both.
constexpr std::uint16_t INPUT_AND_OUTPUT = IO_INPUT_ON | IO_OUTPUT_ON;

// clang-format off
constexpr ScreenField GENERAL_FIELDS[] = {
    {7, 6, "Default Path:", K::TEXT, 56, {rec::DEFAULT_PATH, S::TEXT}, PROMPT_STRING_78, HELP_DEFAULT_PATH},
    {8, 0, "Initial KB to Load:", K::TEXT, 56, {rec::INITIAL_KB, S::TEXT}, PROMPT_STRING_78, HELP_INITIAL_KB},
    {11, 3, "Input/Output:", K::ON_OFF, 15, {rec::IO_FLAGS, S::FLAG, IO_INPUT_ON, INPUT_AND_OUTPUT}, PROMPT_CHANGE_VALUE, HELP_INPUT_OUTPUT},
    {12, 3, "Double Quote:", K::ON_OFF, 15, {rec::IO_FLAGS, S::FLAG, IO_QUOTES_AS_CODES, IO_QUOTES_AS_CODES}, PROMPT_CHANGE_VALUE, HELP_DOUBLE_QUOTE},
    {13, 0, "Startup Command:", K::TEXT, 61, {rec::STARTUP_COMMAND, S::TEXT}, PROMPT_STRING_30, HELP_STARTUP_COMMAND},
    {14, 1, "Interface Mode:", K::INTERFACE_MODE, 15, {rec::INTERFACE_MODE, S::WORD}, PROMPT_CHANGE_VALUE, HELP_INTERFACE_MODE},
    {15, 0, "Pull-Down Menus:", K::MENU_MODE, 15, {rec::IO_FLAGS, S::FLAG, IO_MENUS_IN_BOTH_MODES, IO_MENUS_IN_BOTH_MODES}, PROMPT_CHANGE_VALUE, HELP_MENU_MODE},
    {17, 0, nullptr, K::TEXT, 78, {rec::MESSAGE_LINE, S::TEXT}, PROMPT_STRING_78, HELP_MESSAGE_LINE},
};
// clang-format on

} // namespace

// Only for a span that starts at the menu box settings, because the field offsets count from
// there; over the whole record they would read and write other settings.
const ScreenLayout MENU_BOX_LAYOUT{MENU_BOX_TEXTS, MENU_BOX_FIELDS};
// The offsets count from the start of the whole record. Three fields share the word IO_FLAGS,
// which works because each store reads the word again and changes just the bits its entry names.
// Input/Output is read from the input bit alone but stored to both: with input on and output off
// the screen shows input's state, and accepting it turns output on as well, even if the field was
// not touched.
const ScreenLayout GENERAL_LAYOUT{GENERAL_TEXTS, GENERAL_FIELDS};

// The span handed over is a window into the image's own record, so an accepted screen changes
// image directly and nothing has to be copied back here.
int configureMenuBox(kit::Kit& kit, ConfigImage& image) {
    // The two false values offer neither border type nor scroll size. The preview is asked to
    // start on a menu's pull-down, where the box being edited can be seen; if that overlay is not
    // found it starts on the base screen.
    return runScreen(kit, layout::bytesOf(image.record.bytes(), rec::MENU_BOX), MENU_BOX_LAYOUT,
                     {"PULL-DOWN MENU BOX CONFIGURATION", false, false, "menuBox", "menu-1"});
}

int configureGeneral(kit::Kit& kit, ConfigImage& image) {
    // No overlay is named, so the preview starts on the base screen, with the message line as the
    // marked part.
    return runScreen(kit, image.record.bytes(), GENERAL_LAYOUT,
                     {"GENERAL PARAMETER CONFIGURATION", false, false, "messageLine"});
}

} // namespace confman
