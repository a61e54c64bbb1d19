/*
 * Holds the constant tables that tie each text-form name to a byte range and a value kind, for the
 * configuration record, a menu and a menu entry. A Group row points to another table whose places
 * count from the start of the group's own bytes, so one table such as WINDOW or LABELS serves
 * several groups. The accessor functions at the end return spans over these static tables, which
 * stay valid for the whole run. Static assertions compare the label count, the banner's cut and
 * the flag bits with the layout headers, so a mismatch there stops the build.
 */
#include "tools/j6cfg/record_schema.h"

#include "confman/config/config_record_layout.h"
#include "confman/config/menu_record_layout.h"

#include <iterator>

namespace j6cfg {

namespace {

using confman::RecordField;
using K = FieldKind;

// Labels lie back to back in slots of this size, so label n starts at n * LABEL: topCenter, the
// fifth row, starts at 4 * LABEL.
constexpr std::size_t LABEL = confman::LABEL_SLOT_SIZE;

// The six labels, placed within a labels block.
constexpr FieldSpec LABELS[] = {
    {"topLeft", {0 * LABEL, LABEL}, K::RecordText},
    {"topRight", {1 * LABEL, LABEL}, K::RecordText},
    {"bottomLeft", {2 * LABEL, LABEL}, K::RecordText},
    {"bottomRight", {3 * LABEL, LABEL}, K::RecordText},
    {"topCenter", {4 * LABEL, LABEL}, K::RecordText},
    {"bottomCenter", {5 * LABEL, LABEL}, K::RecordText},
};
// This compares the number of rows only. Swapping two names would still build, but would store
// each text in the other's slot.
static_assert(std::size(LABELS) == confman::LABEL_COUNT);

// A colour pair, placed within its two bytes.
constexpr FieldSpec COLOR_PAIR[] = {
    {"fore", {0, 1}, K::ForeColor},
    {"back", {1, 1}, K::BackColor},
};

namespace w = confman::window_layout;

// Seven groups of the record share this table, from displayWindow to confirmationBox. A new row
// has to go before scrollBufferSize if the banner has it too.
constexpr FieldSpec WINDOW[] = {
    {"foreColor", w::FORE_COLOR, K::ForeColor},
    {"backColor", w::BACK_COLOR, K::BackColor},
    {"borderForeColor", w::BORDER_FORE_COLOR, K::ForeColor},
    {"borderBackColor", w::BORDER_BACK_COLOR, K::BackColor},
    {"borderType", w::BORDER_TYPE, K::BorderType},
    {"startRow", w::START_ROW, K::Word},
    {"startColumn", w::START_COLUMN, K::Word},
    {"width", w::WIDTH, K::Word},
    {"height", w::HEIGHT, K::Word},
    {"labels", w::LABELS, K::Group, LABELS},
    {"scrollBufferSize", w::SCROLL_BUFFER_SIZE, K::Word},
};

// The banner is laid out as the window frame: every window field but the last.
constexpr std::size_t FRAME_FIELD_COUNT = std::size(WINDOW) - 1;
// WINDOW has 11 rows, so the count is 10 and WINDOW[10] is scrollBufferSize. Its offset must be
// the frame's size; with another row at the end, the banner would take in a field that lies beyond
// its bytes.
static_assert(WINDOW[FRAME_FIELD_COUNT].place.offset == w::FRAME_SIZE);
constexpr Schema BANNER = Schema(WINDOW).first(FRAME_FIELD_COUNT);

namespace mb = confman::menu_box_layout;

// Three more colour pairs stand between the border colours and the border type, so a menu box
// needs a table of its own and cannot be a cut of WINDOW as the banner is.
constexpr FieldSpec MENU_BOX[] = {
    {"foreColor", mb::FORE_COLOR, K::ForeColor},
    {"backColor", mb::BACK_COLOR, K::BackColor},
    {"borderForeColor", mb::BORDER_FORE_COLOR, K::ForeColor},
    {"borderBackColor", mb::BORDER_BACK_COLOR, K::BackColor},
    {"highlightColors", mb::HIGHLIGHT_COLORS, K::Group, COLOR_PAIR},
    {"menuLineColors", mb::MENU_LINE_COLORS, K::Group, COLOR_PAIR},
    {"menuLineHighlightColors", mb::MENU_LINE_HIGHLIGHT_COLORS, K::Group, COLOR_PAIR},
    {"borderType", mb::BORDER_TYPE, K::BorderType},
    {"startRow", mb::START_ROW, K::Word},
    {"startColumn", mb::START_COLUMN, K::Word},
    {"width", mb::WIDTH, K::Word},
    {"height", mb::HEIGHT, K::Word},
    {"labels", mb::LABELS, K::Group, LABELS},
    {"scrollBufferSize", mb::SCROLL_BUFFER_SIZE, K::Word},
};

namespace r = confman::record_layout;

// These names share the top-level object with VERSION_KEY, BANNER_LINES_KEY and MENUS_KEY, so no
// row may take one of those. The load finds members by name, so a value's bytes follow from its
// place and not from the row's position.
constexpr FieldSpec CONFIG_RECORD[] = {
    {"reserved1", r::RESERVED1, K::Word},
    {"reserved2", r::RESERVED2, K::Word},
    {"panelsForeColor", r::PANELS_FORE_COLOR, K::ForeColor},
    {"panelsBackColor", r::PANELS_BACK_COLOR, K::BackColor},
    {"panelsBorderForeColor", r::PANELS_BORDER_FORE_COLOR, K::ForeColor},
    {"panelsBorderBackColor", r::PANELS_BORDER_BACK_COLOR, K::BackColor},
    {"reasoningScrollSize", r::REASONING_SCROLL_SIZE, K::Word},
    {"eventsScrollSize", r::EVENTS_SCROLL_SIZE, K::Word},
    {"conclusionScrollSize", r::CONCLUSION_SCROLL_SIZE, K::Word},
    {"optionsScrollSize", r::OPTIONS_SCROLL_SIZE, K::Word},
    {"questionTextColors", r::QUESTION_TEXT_COLORS, K::Group, COLOR_PAIR},
    {"answerTextColors", r::ANSWER_TEXT_COLORS, K::Group, COLOR_PAIR},
    {"errorTextColors", r::ERROR_TEXT_COLORS, K::Group, COLOR_PAIR},
    {"explanationTextColors", r::EXPLANATION_TEXT_COLORS, K::Group, COLOR_PAIR},
    {"consultationColors", r::CONSULTATION_COLORS, K::Group, COLOR_PAIR},
    {"consultationScrollSize", r::CONSULTATION_SCROLL_SIZE, K::Word},
    {"topLevelPrompt", r::TOP_LEVEL_PROMPT, K::RecordText},
    {"consultationPrompt", r::CONSULTATION_PROMPT, K::RecordText},
    {"displayWindow", r::DISPLAY_WINDOW, K::Group, WINDOW},
    {"questionWindow", r::QUESTION_WINDOW, K::Group, WINDOW},
    {"answerWindow", r::ANSWER_WINDOW, K::Group, WINDOW},
    {"fileBox", r::FILE_BOX, K::Group, WINDOW},
    {"promptBox", r::PROMPT_BOX, K::Group, WINDOW},
    {"editBox", r::EDIT_BOX, K::Group, WINDOW},
    {"confirmationBox", r::CONFIRMATION_BOX, K::Group, WINDOW},
    {"menuBox", r::MENU_BOX, K::Group, MENU_BOX},
    {"banner", r::BANNER, K::Group, BANNER},
    {"defaultPath", r::DEFAULT_PATH, K::RecordText},
    {"initialKb", r::INITIAL_KB, K::RecordText},
    {"startupCommand", r::STARTUP_COMMAND, K::RecordText},
    {"messageLine", r::MESSAGE_LINE, K::RecordText},
    {"interfaceMode", r::INTERFACE_MODE, K::InterfaceMode},
    {"ioFlags", r::IO_FLAGS, K::IoFlags},
};

namespace mt = confman::menu_table_layout;

// ENTRIES_KEY stands beside these rows in each menu object, so no row may use that name.
constexpr FieldSpec MENU_TABLE[] = {
    {"title", mt::TITLE, K::MenuText},        {"column", mt::COLUMN, K::Word},
    {"titleWidth", mt::TITLE_WIDTH, K::Word}, {"accelKey", mt::ACCEL_KEY, K::AccelKey},
    {"carried1", mt::CARRIED1, K::Word},      {"carried2", mt::CARRIED2, K::Word},
};

namespace cm = confman::cmd_menu_layout;

// The load stores orderNumber as the text gives it and does not derive it from the entry's index
// in the array.
constexpr FieldSpec CMD_MENU[] = {
    {"title", cm::TITLE, K::MenuText},        {"promptType", cm::PROMPT_TYPE, K::PromptType},
    {"prompt", cm::PROMPT, K::MenuText},      {"command", cm::COMMAND, K::MenuText},
    {"accelKey", cm::ACCEL_KEY, K::AccelKey}, {"orderNumber", cm::ORDER_NUMBER, K::Word},
};

// The number is a bit position and not a mask: quotesAsCodes at 2 stands for 1u << 2, which is 4.
constexpr IoFlagBit IO_FLAG_BITS[] = {
    {"input", 0},
    {"output", 1},
    {"quotesAsCodes", 2},
    {"menusInBothModes", 3},
};
// The load's message for otherBits spells out bits 0-3, so a fifth named bit means changing that
// message as well as this assertion.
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

// The load builds its mask of named bits from this span, so a row added to the table is at once
// refused inside otherBits.
std::span<const IoFlagBit> ioFlagBits() {
    return IO_FLAG_BITS;
}

} // namespace j6cfg
