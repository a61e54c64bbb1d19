/*
 * Builds the image of a new configuration from constant tables. Each table holds pairs of a field
 * and its value, and DEFAULTS ties a table to the part of the record its offsets are counted from.
 * setDefaultConfiguration resets the image, walks DEFAULTS from top to bottom and lets put store
 * each value in the form its field needs. The menus are not in the record, so they are installed
 * in a last step. Where two rows name the same field, the later one wins.
 */
#include "common/le_bytes.h"
#include "config_file/config_image.h"
#include "config_file/config_store.h"
#include "config_file/default_menus.h"
#include "config_file/text_slot.h"

#include <cassert>
#include <span>
#include <string_view>

namespace confman {

namespace {

namespace rec = record_layout;
namespace win = window_layout;
namespace box = menu_box_layout;
namespace labels = labels_layout;

// The value a new configuration gives one field: a number, stored as a
// byte or a word by the field's size, or a text.
struct FieldDefault {
    // Neither constructor is explicit, so a table row can be a plain pair in braces, and the type
    // of its second item chooses between number and text.
    constexpr FieldDefault(RecordField field, std::int16_t value) : at(field), number(value) {}
    constexpr FieldDefault(RecordField field, std::string_view value)
        : at(field), text(value), isText(true) {}

    // Counted from the start of the part that DEFAULTS pairs with the table, not from the start of
    // the record.
    RecordField at;
    std::int16_t number = 0;
    std::string_view text = {};
    // Decides which of number and text is used; an empty text could not serve as the mark, since a
    // field may be given one.
    bool isText = false;
};

constexpr std::int16_t BLUE = 1;
constexpr std::int16_t BRIGHT_WHITE = 15;

// Label offsets are counted from the start of the label block. This moves one to the offsets of
// the window that contains the block, so a label can stand in the same table as the window's other
// fields.
constexpr RecordField label(RecordField which) {
    return layout::within(win::LABELS, which);
}

// clang-format off
constexpr FieldDefault RECORD[] = {
    {rec::RESERVED1, 0},
    {rec::RESERVED2, 0},
    {rec::PANELS_FORE_COLOR, 0},
    {rec::PANELS_BACK_COLOR, 3},
    {rec::PANELS_BORDER_FORE_COLOR, 1},
    {rec::PANELS_BORDER_BACK_COLOR, 3},
    {rec::REASONING_SCROLL_SIZE, 100},
    {rec::EVENTS_SCROLL_SIZE, 50},
    {rec::CONCLUSION_SCROLL_SIZE, 50},
    {rec::OPTIONS_SCROLL_SIZE, 10},
    {foregroundOf(rec::QUESTION_TEXT_COLORS), 9}, {backgroundOf(rec::QUESTION_TEXT_COLORS), 0},
    {foregroundOf(rec::ANSWER_TEXT_COLORS), 11}, {backgroundOf(rec::ANSWER_TEXT_COLORS), 0},
    {foregroundOf(rec::ERROR_TEXT_COLORS), 12}, {backgroundOf(rec::ERROR_TEXT_COLORS), 0},
    {foregroundOf(rec::EXPLANATION_TEXT_COLORS), 7}, {backgroundOf(rec::EXPLANATION_TEXT_COLORS), 0},
    {foregroundOf(rec::CONSULTATION_COLORS), 7}, {backgroundOf(rec::CONSULTATION_COLORS), 0},
    {rec::CONSULTATION_SCROLL_SIZE, 50},
    {rec::TOP_LEVEL_PROMPT, "J.6> "},
    {rec::CONSULTATION_PROMPT, ">> "},
    {rec::MESSAGE_LINE, "F2 Scroll  F9 Mode  F10 Menus          J.6  Brantlewick, Inc."},
    {rec::INTERFACE_MODE, INTERFACE_BOTH},
    {rec::IO_FLAGS, IO_INPUT_ON | IO_OUTPUT_ON | IO_MENUS_IN_BOTH_MODES},
};

// Every window and box, and the banner, is bright white on blue with a
// bright white on blue border.
constexpr FieldDefault FRAME_COLORS[] = {
    {win::FORE_COLOR, BRIGHT_WHITE}, {win::BACK_COLOR, BLUE},
    {win::BORDER_FORE_COLOR, BRIGHT_WHITE}, {win::BORDER_BACK_COLOR, BLUE},
};

// The windows and boxes, in their own offsets; the labels not named are empty.
constexpr FieldDefault DISPLAY_WINDOW[] = {
    {win::BORDER_TYPE, BORDER_SINGLE}, {win::START_ROW, 1}, {win::START_COLUMN, 0}, {win::WIDTH, 80}, {win::HEIGHT, 15},
    {label(labels::TOP_LEFT), "APPLICATION DISPLAY"},
    {win::SCROLL_BUFFER_SIZE, 50},
};
// Starts at row 16, right below the display window, which takes rows 1 to 15 (1 + 15 = 16). It
// covers columns 0 to 44, and the answer window begins at column 45.
constexpr FieldDefault QUESTION_WINDOW[] = {
    {win::BORDER_TYPE, BORDER_SINGLE}, {win::START_ROW, 16}, {win::START_COLUMN, 0}, {win::WIDTH, 45}, {win::HEIGHT, 8},
    {label(labels::TOP_LEFT), "QUESTION"},
    {win::SCROLL_BUFFER_SIZE, 50},
};
constexpr FieldDefault ANSWER_WINDOW[] = {
    {win::BORDER_TYPE, BORDER_SINGLE}, {win::START_ROW, 16}, {win::START_COLUMN, 45}, {win::WIDTH, 36}, {win::HEIGHT, 8},
    {label(labels::TOP_LEFT), "ANSWER"},
};
// Takes the same place as the display window: row 1, column 0, 80 wide and 15 high.
constexpr FieldDefault FILE_BOX[] = {
    {win::BORDER_TYPE, BORDER_NONE}, {win::START_ROW, 1}, {win::START_COLUMN, 0}, {win::WIDTH, 80}, {win::HEIGHT, 15},
    {label(labels::BOTTOM_LEFT), "F2 Alternate Drive/Directory"}, {label(labels::BOTTOM_RIGHT), "ESC to Cancel"},
};
constexpr FieldDefault PROMPT_BOX[] = {
    {win::BORDER_TYPE, BORDER_NONE}, {win::START_ROW, 1}, {win::START_COLUMN, 0}, {win::WIDTH, 80}, {win::HEIGHT, 4},
    {label(labels::BOTTOM_RIGHT), "ESC to Cancel"},
};
constexpr FieldDefault EDIT_BOX[] = {
    {win::BORDER_TYPE, BORDER_NONE}, {win::START_ROW, 1}, {win::START_COLUMN, 0}, {win::WIDTH, 80}, {win::HEIGHT, 12},
    {label(labels::BOTTOM_LEFT), "F10 to Accept"}, {label(labels::BOTTOM_RIGHT), "ESC to Cancel"},
};
constexpr FieldDefault CONFIRMATION_BOX[] = {
    {win::BORDER_TYPE, BORDER_NONE}, {win::START_ROW, 1}, {win::START_COLUMN, 0}, {win::WIDTH, 80}, {win::HEIGHT, 4},
    {label(labels::TOP_LEFT), "CONFIRM"}, {label(labels::BOTTOM_RIGHT), "ESC to Cancel"},
};

// The menu box has a layout of its own, so FRAME_COLORS, which uses window offsets, cannot be
// applied to it and the four frame colours are repeated here. The width of 29 equals the length of
// the longest built-in entry title, "savecache in fast-load format". The rightmost built-in menu
// opens at column 46, and 46 + 29 = 75 stays within 80 columns.
constexpr FieldDefault MENU_BOX[] = {
    {box::FORE_COLOR, BRIGHT_WHITE}, {box::BACK_COLOR, BLUE},
    {box::BORDER_FORE_COLOR, BRIGHT_WHITE}, {box::BORDER_BACK_COLOR, BLUE},
    {foregroundOf(box::HIGHLIGHT_COLORS), 0}, {backgroundOf(box::HIGHLIGHT_COLORS), 2},
    {foregroundOf(box::MENU_LINE_COLORS), 0}, {backgroundOf(box::MENU_LINE_COLORS), 7},
    {foregroundOf(box::MENU_LINE_HIGHLIGHT_COLORS), 15}, {backgroundOf(box::MENU_LINE_HIGHLIGHT_COLORS), 4},
    {box::BORDER_TYPE, BORDER_NONE}, {box::START_ROW, 1}, {box::START_COLUMN, 0}, {box::WIDTH, 29}, {box::HEIGHT, 18},
    {layout::within(box::LABELS, labels::BOTTOM_RIGHT), "ESC to Cancel"},
};

// A new banner has no size, so the file holds no banner lines.
constexpr FieldDefault BANNER[] = {
    {win::BORDER_TYPE, BORDER_SINGLE},
};
// clang-format on

// A table of defaults and the part of the record whose offsets it uses.
struct PartDefaults {
    RecordField part;
    std::span<const FieldDefault> fields;
};

// Starts at offset 0, so the fields of RECORD, already counted from the start of the record, go
// through the same loop as the others without being moved.
constexpr RecordField WHOLE_RECORD{0, rec::SIZE};

// A window has two rows, the shared frame colours and its own values; a new window needs both, or
// its colours stay as the reset left them.
constexpr PartDefaults DEFAULTS[] = {
    {WHOLE_RECORD, RECORD},
    {rec::DISPLAY_WINDOW, FRAME_COLORS},
    {rec::DISPLAY_WINDOW, DISPLAY_WINDOW},
    {rec::QUESTION_WINDOW, FRAME_COLORS},
    {rec::QUESTION_WINDOW, QUESTION_WINDOW},
    {rec::ANSWER_WINDOW, FRAME_COLORS},
    {rec::ANSWER_WINDOW, ANSWER_WINDOW},
    {rec::FILE_BOX, FRAME_COLORS},
    {rec::FILE_BOX, FILE_BOX},
    {rec::PROMPT_BOX, FRAME_COLORS},
    {rec::PROMPT_BOX, PROMPT_BOX},
    {rec::EDIT_BOX, FRAME_COLORS},
    {rec::EDIT_BOX, EDIT_BOX},
    {rec::CONFIRMATION_BOX, FRAME_COLORS},
    {rec::CONFIRMATION_BOX, CONFIRMATION_BOX},
    {rec::MENU_BOX, MENU_BOX},
    {rec::BANNER, FRAME_COLORS},
    {rec::BANNER, BANNER},
};

// The place to write is at, already moved to record offsets. value.at is still relative to its
// part and must not be used here.
void put(std::span<std::uint8_t> record, RecordField at, const FieldDefault& value) {
    if (value.isText) {
        writeRecordText(record, at, value.text);
    } else if (at.size == 1) {
        // A byte holds 0 to 255. Without this check the cast would quietly store 300 as 44.
        assert(value.number >= 0 && value.number <= 0xFF);
        le::put8(record, at, static_cast<std::uint8_t>(value.number));
    } else {
        // Reached by a number field of any size but one byte, so a table may give numbers only to
        // fields of one or two bytes.
        le::putS16(record, at, value.number);
    }
}

} // namespace

void setDefaultConfiguration(ConfigImage& image) {
    // Clears what the tables do not name, so nothing of the image's earlier contents survives.
    image = ConfigImage{};
    for (const PartDefaults& defaults : DEFAULTS) {
        for (const FieldDefault& value : defaults.fields) {
            // Adds the part's offset to the field's: the same win::START_ROW lands in a different
            // place for each window.
            put(image.record.bytes(), layout::within(defaults.part, value.at), value);
        }
    }
    // Must follow the reset above, which would discard the menus again.
    installDefaultMenus(image);
}

} // namespace confman
