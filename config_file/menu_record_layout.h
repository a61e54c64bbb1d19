// Byte layout of the two menu records.
//
// Integers are little-endian signed words. A menu text slot of N bytes holds
// up to N characters: a shorter text ends with a NUL, a text of exactly N
// characters fills the slot without one, and a reader takes at most N bytes.
//
// MenuTable (46 bytes), one per pull-down menu
//   OFFSET SIZE FIELD
//        0    4 entries       no meaning in the file: written as zero, ignored when read
//        4    2 entryCount    number of CmdMenu records of this menu
//        6   30 title         text of the menu on the menu bar
//       36    2 column        0-based column of the title on the menu bar
//       38    2 titleWidth    length of the title plus 2
//       40    2 accelKey      accelerator key code (0 = none)
//       42    2 carried1      carried unchanged
//       44    2 carried2      carried unchanged
//
// CmdMenu (131 bytes), one per menu entry
//        0   30 title         text of the entry in the pull-down
//       30    2 promptType    prompt type code (PROMPT_* below)
//       32   65 prompt        text shown in the pop-up box
//       97   30 command       command the shell runs
//      127    2 accelKey      accelerator key code (0 = none)
//      129    2 orderNumber   position number last stored by the menu editor
#pragma once

#include "common/record_layout.h"

#include <cstddef>
#include <cstdint>

namespace confman {

using layout::fieldsTileRecord;
using layout::RecordField;

namespace menu_table_layout {
inline constexpr RecordField ENTRIES{0, 4};
inline constexpr RecordField ENTRY_COUNT{4, 2};
inline constexpr RecordField TITLE{6, 30};
inline constexpr RecordField COLUMN{36, 2};
inline constexpr RecordField TITLE_WIDTH{38, 2};
inline constexpr RecordField ACCEL_KEY{40, 2};
inline constexpr RecordField CARRIED1{42, 2};
inline constexpr RecordField CARRIED2{44, 2};
inline constexpr std::size_t SIZE = 46;

static_assert(fieldsTileRecord({ENTRIES, ENTRY_COUNT, TITLE, COLUMN, TITLE_WIDTH, ACCEL_KEY,
                                CARRIED1, CARRIED2},
                               SIZE));
} // namespace menu_table_layout

namespace cmd_menu_layout {
inline constexpr RecordField TITLE{0, 30};
inline constexpr RecordField PROMPT_TYPE{30, 2};
inline constexpr RecordField PROMPT{32, 65};
inline constexpr RecordField COMMAND{97, 30};
inline constexpr RecordField ACCEL_KEY{127, 2};
inline constexpr RecordField ORDER_NUMBER{129, 2};
inline constexpr std::size_t SIZE = 131;

static_assert(fieldsTileRecord({TITLE, PROMPT_TYPE, PROMPT, COMMAND, ACCEL_KEY, ORDER_NUMBER},
                               SIZE));
} // namespace cmd_menu_layout

// Prompt type codes of a menu entry (code 3 is not used), named after the
// names promptTypeList gives them.
namespace prompt_type {
inline constexpr std::int16_t NONE = 1;
inline constexpr std::int16_t PROMPT_BOX = 2;
inline constexpr std::int16_t CONFIRM_BOX = 4;
inline constexpr std::int16_t FILE_BOX = 5;
inline constexpr std::int16_t EDIT_BOX = 6;
} // namespace prompt_type

// The most entries the menu editor lets a menu hold.
inline constexpr std::size_t MAX_MENU_ENTRIES = 16;

} // namespace confman
