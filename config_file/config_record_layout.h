// Byte layout of the configuration record and of its sub-records.
//
// All integers are little-endian; a word is 16 bits, signed. A text slot of
// N bytes holds at most N - 1 characters and a NUL; the bytes after the NUL
// carry no meaning but are kept.
//
// ConfigRecord (2100 bytes)
//   OFFSET SIZE FIELD
//        0    2 reserved1               word, carried unchanged
//        2    2 reserved2               word, carried unchanged
//        4    1 panelsForeColor         colour
//        5    1 panelsBackColor         colour (0-7)
//        6    1 panelsBorderForeColor   colour
//        7    1 panelsBorderBackColor   colour (0-7)
//        8    2 reasoningScrollSize     word
//       10    2 eventsScrollSize        word
//       12    2 conclusionScrollSize    word
//       14    2 optionsScrollSize       word
//       16    2 questionTextColors      foreground, background
//       18    2 answerTextColors        foreground, background
//       20    2 errorTextColors         foreground, background
//       22    2 explanationTextColors   foreground, background
//       24    2 consultationColors      foreground, background
//       26    2 consultationScrollSize  word
//       28   30 topLevelPrompt          text(30)
//       58   30 consultationPrompt      text(30)
//       88  196 displayWindow           WindowSettings
//      284  196 questionWindow          WindowSettings
//      480  196 answerWindow            WindowSettings
//      676  196 fileBox                 WindowSettings
//      872  196 promptBox               WindowSettings
//     1068  196 editBox                 WindowSettings
//     1264  196 confirmationBox         WindowSettings
//     1460  202 menuBox                 MenuBoxSettings
//     1662  198 banner                  BannerSettings
//     1860   63 defaultPath             text(63)
//     1923   63 initialKb               text(63)
//     1986   30 startupCommand          text(30)
//     2016   80 messageLine             text(80)
//     2096    2 interfaceMode           word: 1 development, 2 delivery, 3 both
//     2098    2 ioFlags                 bit word (see IO_* below)
//
// WindowSettings (196 bytes); its first 194 bytes are the window frame,
// which the banner shares.
//        0    1 foreColor
//        1    1 backColor
//        2    1 borderForeColor
//        3    1 borderBackColor
//        4    2 borderType              word: 0 none, 1 single, 2 double, 3 solid
//        6    2 startRow                word
//        8    2 startColumn             word
//       10    2 width                   word
//       12    2 height                  word
//       14  180 labels                  6 x text(30): top left, top right,
//                                       bottom left, bottom right, top center,
//                                       bottom center
//      194    2 scrollBufferSize        word
//
// MenuBoxSettings (202 bytes)
//        0    1 foreColor
//        1    1 backColor
//        2    1 borderForeColor
//        3    1 borderBackColor
//        4    2 highlightColors         foreground, background
//        6    2 menuLineColors          foreground, background
//        8    2 menuLineHighlightColors foreground, background
//       10    2 borderType              word
//       12    2 startRow                word
//       14    2 startColumn             word
//       16    2 width                   word
//       18    2 height                  word
//       20  180 labels                  6 x text(30), same order
//      200    2 scrollBufferSize        word
//
// BannerSettings (198 bytes)
//        0  194 the window frame, as in WindowSettings
//      194    4 unused: ignored when read, written as zero
//
// Labels (180 bytes), the labels of a window, the menu box and the banner
//        0   30 topLeft                 text(30)
//       30   30 topRight                text(30)
//       60   30 bottomLeft              text(30)
//       90   30 bottomRight             text(30)
//      120   30 topCenter               text(30)
//      150   30 bottomCenter            text(30)
//
// A colour pair (2 bytes)
//        0    1 foreground
//        1    1 background
#pragma once

#include "common/record_layout.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace confman {

using layout::fieldsTileRecord;
using layout::RecordField;

// The labels block of a window or box: six labels, in their stored order.
namespace labels_layout {
inline constexpr RecordField TOP_LEFT{0, 30};
inline constexpr RecordField TOP_RIGHT{30, 30};
inline constexpr RecordField BOTTOM_LEFT{60, 30};
inline constexpr RecordField BOTTOM_RIGHT{90, 30};
inline constexpr RecordField TOP_CENTER{120, 30};
inline constexpr RecordField BOTTOM_CENTER{150, 30};
inline constexpr std::size_t SIZE = 180;

static_assert(fieldsTileRecord({TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT, TOP_CENTER,
                                BOTTOM_CENTER},
                               SIZE));
} // namespace labels_layout

inline constexpr std::size_t LABEL_COUNT = 6;

// The six labels in their stored order, for code that walks them all.
inline constexpr std::array<RecordField, LABEL_COUNT> LABEL_FIELDS{
    labels_layout::TOP_LEFT,     labels_layout::TOP_RIGHT,  labels_layout::BOTTOM_LEFT,
    labels_layout::BOTTOM_RIGHT, labels_layout::TOP_CENTER, labels_layout::BOTTOM_CENTER};

// A colour pair field: foreground, then background.
namespace color_pair_layout {
inline constexpr RecordField FORE{0, 1};
inline constexpr RecordField BACK{1, 1};
inline constexpr std::size_t SIZE = 2;

static_assert(fieldsTileRecord({FORE, BACK}, SIZE));
} // namespace color_pair_layout

namespace window_layout {
inline constexpr RecordField FORE_COLOR{0, 1};
inline constexpr RecordField BACK_COLOR{1, 1};
inline constexpr RecordField BORDER_FORE_COLOR{2, 1};
inline constexpr RecordField BORDER_BACK_COLOR{3, 1};
inline constexpr RecordField BORDER_TYPE{4, 2};
inline constexpr RecordField START_ROW{6, 2};
inline constexpr RecordField START_COLUMN{8, 2};
inline constexpr RecordField WIDTH{10, 2};
inline constexpr RecordField HEIGHT{12, 2};
inline constexpr RecordField LABELS{14, labels_layout::SIZE};
inline constexpr RecordField SCROLL_BUFFER_SIZE{194, 2};
inline constexpr std::size_t FRAME_SIZE = 194; // the part shared with the banner
inline constexpr std::size_t SIZE = 196;

static_assert(fieldsTileRecord({FORE_COLOR, BACK_COLOR, BORDER_FORE_COLOR, BORDER_BACK_COLOR,
                                BORDER_TYPE, START_ROW, START_COLUMN, WIDTH, HEIGHT, LABELS,
                                SCROLL_BUFFER_SIZE},
                               SIZE));
static_assert(SCROLL_BUFFER_SIZE.offset == FRAME_SIZE);
} // namespace window_layout

namespace menu_box_layout {
inline constexpr RecordField FORE_COLOR{0, 1};
inline constexpr RecordField BACK_COLOR{1, 1};
inline constexpr RecordField BORDER_FORE_COLOR{2, 1};
inline constexpr RecordField BORDER_BACK_COLOR{3, 1};
inline constexpr RecordField HIGHLIGHT_COLORS{4, 2};
inline constexpr RecordField MENU_LINE_COLORS{6, 2};
inline constexpr RecordField MENU_LINE_HIGHLIGHT_COLORS{8, 2};
inline constexpr RecordField BORDER_TYPE{10, 2};
inline constexpr RecordField START_ROW{12, 2};
inline constexpr RecordField START_COLUMN{14, 2};
inline constexpr RecordField WIDTH{16, 2};
inline constexpr RecordField HEIGHT{18, 2};
inline constexpr RecordField LABELS{20, labels_layout::SIZE};
inline constexpr RecordField SCROLL_BUFFER_SIZE{200, 2};
inline constexpr std::size_t SIZE = 202;

static_assert(fieldsTileRecord({FORE_COLOR, BACK_COLOR, BORDER_FORE_COLOR, BORDER_BACK_COLOR,
                                HIGHLIGHT_COLORS, MENU_LINE_COLORS, MENU_LINE_HIGHLIGHT_COLORS,
                                BORDER_TYPE, START_ROW, START_COLUMN, WIDTH, HEIGHT, LABELS,
                                SCROLL_BUFFER_SIZE},
                               SIZE));
} // namespace menu_box_layout

namespace banner_layout {
inline constexpr RecordField FRAME{0, window_layout::FRAME_SIZE};
inline constexpr RecordField UNUSED{194, 4};
inline constexpr std::size_t SIZE = 198;

static_assert(fieldsTileRecord({FRAME, UNUSED}, SIZE));
} // namespace banner_layout

namespace record_layout {
inline constexpr RecordField RESERVED1{0, 2};
inline constexpr RecordField RESERVED2{2, 2};
inline constexpr RecordField PANELS_FORE_COLOR{4, 1};
inline constexpr RecordField PANELS_BACK_COLOR{5, 1};
inline constexpr RecordField PANELS_BORDER_FORE_COLOR{6, 1};
inline constexpr RecordField PANELS_BORDER_BACK_COLOR{7, 1};
inline constexpr RecordField REASONING_SCROLL_SIZE{8, 2};
inline constexpr RecordField EVENTS_SCROLL_SIZE{10, 2};
inline constexpr RecordField CONCLUSION_SCROLL_SIZE{12, 2};
inline constexpr RecordField OPTIONS_SCROLL_SIZE{14, 2};
inline constexpr RecordField QUESTION_TEXT_COLORS{16, 2};
inline constexpr RecordField ANSWER_TEXT_COLORS{18, 2};
inline constexpr RecordField ERROR_TEXT_COLORS{20, 2};
inline constexpr RecordField EXPLANATION_TEXT_COLORS{22, 2};
inline constexpr RecordField CONSULTATION_COLORS{24, 2};
inline constexpr RecordField CONSULTATION_SCROLL_SIZE{26, 2};
inline constexpr RecordField TOP_LEVEL_PROMPT{28, 30};
inline constexpr RecordField CONSULTATION_PROMPT{58, 30};
inline constexpr RecordField DISPLAY_WINDOW{88, window_layout::SIZE};
inline constexpr RecordField QUESTION_WINDOW{284, window_layout::SIZE};
inline constexpr RecordField ANSWER_WINDOW{480, window_layout::SIZE};
inline constexpr RecordField FILE_BOX{676, window_layout::SIZE};
inline constexpr RecordField PROMPT_BOX{872, window_layout::SIZE};
inline constexpr RecordField EDIT_BOX{1068, window_layout::SIZE};
inline constexpr RecordField CONFIRMATION_BOX{1264, window_layout::SIZE};
inline constexpr RecordField MENU_BOX{1460, menu_box_layout::SIZE};
inline constexpr RecordField BANNER{1662, banner_layout::SIZE};
inline constexpr RecordField DEFAULT_PATH{1860, 63};
inline constexpr RecordField INITIAL_KB{1923, 63};
inline constexpr RecordField STARTUP_COMMAND{1986, 30};
inline constexpr RecordField MESSAGE_LINE{2016, 80};
inline constexpr RecordField INTERFACE_MODE{2096, 2};
inline constexpr RecordField IO_FLAGS{2098, 2};
inline constexpr std::size_t SIZE = 2100;

static_assert(fieldsTileRecord({RESERVED1,
                                RESERVED2,
                                PANELS_FORE_COLOR,
                                PANELS_BACK_COLOR,
                                PANELS_BORDER_FORE_COLOR,
                                PANELS_BORDER_BACK_COLOR,
                                REASONING_SCROLL_SIZE,
                                EVENTS_SCROLL_SIZE,
                                CONCLUSION_SCROLL_SIZE,
                                OPTIONS_SCROLL_SIZE,
                                QUESTION_TEXT_COLORS,
                                ANSWER_TEXT_COLORS,
                                ERROR_TEXT_COLORS,
                                EXPLANATION_TEXT_COLORS,
                                CONSULTATION_COLORS,
                                CONSULTATION_SCROLL_SIZE,
                                TOP_LEVEL_PROMPT,
                                CONSULTATION_PROMPT,
                                DISPLAY_WINDOW,
                                QUESTION_WINDOW,
                                ANSWER_WINDOW,
                                FILE_BOX,
                                PROMPT_BOX,
                                EDIT_BOX,
                                CONFIRMATION_BOX,
                                MENU_BOX,
                                BANNER,
                                DEFAULT_PATH,
                                INITIAL_KB,
                                STARTUP_COMMAND,
                                MESSAGE_LINE,
                                INTERFACE_MODE,
                                IO_FLAGS},
                               SIZE));

// Fields of the sub-records that the file code reads, in record offsets.
inline constexpr RecordField BANNER_WIDTH = layout::within(BANNER, window_layout::WIDTH);
inline constexpr RecordField BANNER_HEIGHT = layout::within(BANNER, window_layout::HEIGHT);
inline constexpr RecordField BANNER_UNUSED = layout::within(BANNER, banner_layout::UNUSED);
static_assert(BANNER_WIDTH.offset == 1672 && BANNER_HEIGHT.offset == 1674);
static_assert(BANNER_UNUSED.offset == 1856);
} // namespace record_layout

// The seven WindowSettings instances of the record, in their stored order.
enum class WindowId { DISPLAY, QUESTION, ANSWER, FILE_BOX, PROMPT_BOX, EDIT_BOX, CONFIRMATION_BOX };
inline constexpr std::size_t WINDOW_COUNT = 7;

// Where each WindowSettings instance lies in the record, by WindowId.
inline constexpr std::array<RecordField, WINDOW_COUNT> WINDOW_FIELDS{
    record_layout::DISPLAY_WINDOW,  record_layout::QUESTION_WINDOW, record_layout::ANSWER_WINDOW,
    record_layout::FILE_BOX,        record_layout::PROMPT_BOX,      record_layout::EDIT_BOX,
    record_layout::CONFIRMATION_BOX};

constexpr RecordField windowField(WindowId id) {
    return WINDOW_FIELDS[static_cast<std::size_t>(id)];
}

// The one byte of a colour pair field.
constexpr RecordField foregroundOf(RecordField pair) {
    return layout::within(pair, color_pair_layout::FORE);
}
constexpr RecordField backgroundOf(RecordField pair) {
    return layout::within(pair, color_pair_layout::BACK);
}

// Bits of ioFlags. Bits 4-15 are carried unchanged.
inline constexpr std::uint16_t IO_INPUT_ON = 1u << 0;
inline constexpr std::uint16_t IO_OUTPUT_ON = 1u << 1;
inline constexpr std::uint16_t IO_QUOTES_AS_CODES = 1u << 2;     // "..." read as character codes
inline constexpr std::uint16_t IO_MENUS_IN_BOTH_MODES = 1u << 3; // else delivery mode only

// Values of interfaceMode.
inline constexpr std::int16_t INTERFACE_DEVELOPMENT = 1;
inline constexpr std::int16_t INTERFACE_DELIVERY = 2;
inline constexpr std::int16_t INTERFACE_BOTH = 3;

// Values of a borderType word.
inline constexpr std::int16_t BORDER_NONE = 0;
inline constexpr std::int16_t BORDER_SINGLE = 1;
inline constexpr std::int16_t BORDER_DOUBLE = 2;
inline constexpr std::int16_t BORDER_SOLID = 3;

} // namespace confman
