/*
 * Describes the configuration record and the two menu records as tables, each row pairing a
 * field's name with its place and the kind of value stored there. A GROUP row leads to a further
 * table: CONFIG_RECORD leads to WINDOW, and WINDOW to LABELS. Places inside a group count from the
 * start of that group, which lets one table serve several windows. The functions at the end hand
 * out the top-level tables and the flag names; the nested tables are reached only through their
 * groups.
 */
#include "config_file/record_schema.h"

#include "config_file/config_record_layout.h"
#include "config_file/menu_record_layout.h"

#include <iterator>

namespace j6cfg {

namespace {

using layout::RecordField;
using K = FieldKind;

namespace labels = confman::labels_layout;

// The six labels, placed within a labels block.
constexpr FieldSpec LABELS[] = {
    {"topLeft", labels::TOP_LEFT, K::RECORD_TEXT},
    {"topRight", labels::TOP_RIGHT, K::RECORD_TEXT},
    {"bottomLeft", labels::BOTTOM_LEFT, K::RECORD_TEXT},
    {"bottomRight", labels::BOTTOM_RIGHT, K::RECORD_TEXT},
    {"topCenter", labels::TOP_CENTER, K::RECORD_TEXT},
    {"bottomCenter", labels::BOTTOM_CENTER, K::RECORD_TEXT},
};
// Stops the build when a label is added to the layout without a row here. It checks the count, not
// the places.
static_assert(std::size(LABELS) == confman::LABEL_COUNT);

// A colour pair, placed within its two bytes.
constexpr FieldSpec COLOR_PAIR[] = {
    {"fore", confman::color_pair_layout::FORE, K::FORE_COLOR},
    {"back", confman::color_pair_layout::BACK, K::BACK_COLOR},
};

namespace w = confman::window_layout;

// Shared by seven groups of the configuration record, from displayWindow to confirmationBox, so a
// name changed here changes in all of them. Keep scrollBufferSize last: the banner takes every row
// before it.
constexpr FieldSpec WINDOW[] = {
    {"foreColor", w::FORE_COLOR, K::FORE_COLOR},
    {"backColor", w::BACK_COLOR, K::BACK_COLOR},
    {"borderForeColor", w::BORDER_FORE_COLOR, K::FORE_COLOR},
    {"borderBackColor", w::BORDER_BACK_COLOR, K::BACK_COLOR},
    {"borderType", w::BORDER_TYPE, K::BORDER_TYPE},
    {"startRow", w::START_ROW, K::WORD},
    {"startColumn", w::START_COLUMN, K::WORD},
    {"width", w::WIDTH, K::WORD},
    {"height", w::HEIGHT, K::WORD},
    {"labels", w::LABELS, K::GROUP, LABELS},
    {"scrollBufferSize", w::SCROLL_BUFFER_SIZE, K::WORD},
};

// The banner is laid out as the window frame: every window field but the last.
constexpr std::size_t FRAME_FIELD_COUNT = std::size(WINDOW) - 1;
// The table has 11 rows, so the count is 10 and WINDOW[10] is scrollBufferSize, which must begin
// exactly where the frame ends. A row appended after it would become the one tested, and its
// different offset would stop the build.
static_assert(WINDOW[FRAME_FIELD_COUNT].place.offset == w::FRAME_SIZE);
// Taking the rows from WINDOW keeps the banner's names and places in step with the windows.
constexpr Schema BANNER = Schema(WINDOW).first(FRAME_FIELD_COUNT);

namespace mb = confman::menu_box_layout;

// The names match those of WINDOW except for three colour pairs between the border colours and the
// border type. The box has its own layout, so it needs its own rows rather than a share of WINDOW.
constexpr FieldSpec MENU_BOX[] = {
    {"foreColor", mb::FORE_COLOR, K::FORE_COLOR},
    {"backColor", mb::BACK_COLOR, K::BACK_COLOR},
    {"borderForeColor", mb::BORDER_FORE_COLOR, K::FORE_COLOR},
    {"borderBackColor", mb::BORDER_BACK_COLOR, K::BACK_COLOR},
    {"highlightColors", mb::HIGHLIGHT_COLORS, K::GROUP, COLOR_PAIR},
    {"menuLineColors", mb::MENU_LINE_COLORS, K::GROUP, COLOR_PAIR},
    {"menuLineHighlightColors", mb::MENU_LINE_HIGHLIGHT_COLORS, K::GROUP, COLOR_PAIR},
    {"borderType", mb::BORDER_TYPE, K::BORDER_TYPE},
    {"startRow", mb::START_ROW, K::WORD},
    {"startColumn", mb::START_COLUMN, K::WORD},
    {"width", mb::WIDTH, K::WORD},
    {"height", mb::HEIGHT, K::WORD},
    {"labels", mb::LABELS, K::GROUP, LABELS},
    {"scrollBufferSize", mb::SCROLL_BUFFER_SIZE, K::WORD},
};

namespace r = confman::record_layout;

// Colours appear in two forms: the panels have four separate fields, such as panelsForeColor,
// while the text colours are groups holding fore and back.
constexpr FieldSpec CONFIG_RECORD[] = {
    {"reserved1", r::RESERVED1, K::WORD},
    {"reserved2", r::RESERVED2, K::WORD},
    {"panelsForeColor", r::PANELS_FORE_COLOR, K::FORE_COLOR},
    {"panelsBackColor", r::PANELS_BACK_COLOR, K::BACK_COLOR},
    {"panelsBorderForeColor", r::PANELS_BORDER_FORE_COLOR, K::FORE_COLOR},
    {"panelsBorderBackColor", r::PANELS_BORDER_BACK_COLOR, K::BACK_COLOR},
    {"reasoningScrollSize", r::REASONING_SCROLL_SIZE, K::WORD},
    {"eventsScrollSize", r::EVENTS_SCROLL_SIZE, K::WORD},
    {"conclusionScrollSize", r::CONCLUSION_SCROLL_SIZE, K::WORD},
    {"optionsScrollSize", r::OPTIONS_SCROLL_SIZE, K::WORD},
    {"questionTextColors", r::QUESTION_TEXT_COLORS, K::GROUP, COLOR_PAIR},
    {"answerTextColors", r::ANSWER_TEXT_COLORS, K::GROUP, COLOR_PAIR},
    {"errorTextColors", r::ERROR_TEXT_COLORS, K::GROUP, COLOR_PAIR},
    {"explanationTextColors", r::EXPLANATION_TEXT_COLORS, K::GROUP, COLOR_PAIR},
    {"consultationColors", r::CONSULTATION_COLORS, K::GROUP, COLOR_PAIR},
    {"consultationScrollSize", r::CONSULTATION_SCROLL_SIZE, K::WORD},
    {"topLevelPrompt", r::TOP_LEVEL_PROMPT, K::RECORD_TEXT},
    {"consultationPrompt", r::CONSULTATION_PROMPT, K::RECORD_TEXT},
    {"displayWindow", r::DISPLAY_WINDOW, K::GROUP, WINDOW},
    {"questionWindow", r::QUESTION_WINDOW, K::GROUP, WINDOW},
    {"answerWindow", r::ANSWER_WINDOW, K::GROUP, WINDOW},
    {"fileBox", r::FILE_BOX, K::GROUP, WINDOW},
    {"promptBox", r::PROMPT_BOX, K::GROUP, WINDOW},
    {"editBox", r::EDIT_BOX, K::GROUP, WINDOW},
    {"confirmationBox", r::CONFIRMATION_BOX, K::GROUP, WINDOW},
    {"menuBox", r::MENU_BOX, K::GROUP, MENU_BOX},
    {"banner", r::BANNER, K::GROUP, BANNER},
    {"defaultPath", r::DEFAULT_PATH, K::RECORD_TEXT},
    {"initialKb", r::INITIAL_KB, K::RECORD_TEXT},
    {"startupCommand", r::STARTUP_COMMAND, K::RECORD_TEXT},
    {"messageLine", r::MESSAGE_LINE, K::RECORD_TEXT},
    {"interfaceMode", r::INTERFACE_MODE, K::INTERFACE_MODE},
    {"ioFlags", r::IO_FLAGS, K::IO_FLAGS},
};

namespace mt = confman::menu_table_layout;

// The rows begin at offset 6. The four reference bytes and the entry count before it are left out
// because the file writer supplies both, the count from the number of entries in the menu.
constexpr FieldSpec MENU_TABLE[] = {
    {"title", mt::TITLE, K::MENU_TEXT},       {"column", mt::COLUMN, K::WORD},
    {"titleWidth", mt::TITLE_WIDTH, K::WORD}, {"accelKey", mt::ACCEL_KEY, K::ACCEL_KEY},
    {"carried1", mt::CARRIED1, K::WORD},      {"carried2", mt::CARRIED2, K::WORD},
};

namespace cm = confman::cmd_menu_layout;

// These six rows cover the whole record: 30 + 2 + 65 + 30 + 2 + 2 = 131 bytes.
constexpr FieldSpec CMD_MENU[] = {
    {"title", cm::TITLE, K::MENU_TEXT},        {"promptType", cm::PROMPT_TYPE, K::PROMPT_TYPE},
    {"prompt", cm::PROMPT, K::MENU_TEXT},      {"command", cm::COMMAND, K::MENU_TEXT},
    {"accelKey", cm::ACCEL_KEY, K::ACCEL_KEY}, {"orderNumber", cm::ORDER_NUMBER, K::WORD},
};

// The number is a bit position, not a mask: menusInBothModes has 3, which stands for 1 << 3, or 8.
constexpr IoFlagBit IO_FLAG_BITS[] = {
    {"input", 0},
    {"output", 1},
    {"quotesAsCodes", 2},
    {"menusInBothModes", 3},
};
// Ties the layout's masks to bits 0 to 3. The rows above are not read by this test, so a position
// changed there must be matched here by hand.
static_assert(confman::IO_INPUT_ON == 1u << 0 && confman::IO_OUTPUT_ON == 1u << 1 &&
              confman::IO_QUOTES_AS_CODES == 1u << 2 && confman::IO_MENUS_IN_BOTH_MODES == 1u << 3);

} // namespace

Schema configRecordSchema() {
    return CONFIG_RECORD;
}

Schema menuTableSchema() {
    return MENU_TABLE;
}

Schema cmdMenuSchema() {
    return CMD_MENU;
}

// The span refers to a constant table that lasts as long as the program, so a caller may keep it.
std::span<const IoFlagBit> ioFlagBits() {
    return IO_FLAG_BITS;
}

} // namespace j6cfg
