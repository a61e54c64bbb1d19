// Where the pieces of the configuration file lie.
//
// The file has no header besides its version word; the pieces follow one
// another and only the first two have a fixed place:
//
//   OFFSET          SIZE             PIECE
//        0             2             version word (CONFIG_FORMAT_VERSION)
//        2          2100             ConfigRecord
//     2102         H x W             banner lines: H = banner height, W = banner width
//     2102 + H x W     2             menu count N
//     2104 + H x W  46 x N           MenuTable records
//     then       131 x (C1 + ... + CN)  each menu's CmdMenu records, Ci from its MenuTable
#pragma once

#include "config_file/config_record_layout.h"

#include <cstddef>

namespace confman::file_layout {

inline constexpr RecordField VERSION{0, 2};
inline constexpr RecordField RECORD{VERSION.end(), record_layout::SIZE};
inline constexpr std::size_t BANNER_LINES_AT = RECORD.end();
inline constexpr std::size_t COUNT_SIZE = 2; // the menu count, a word

// The banner's size and unused slot, in file offsets.
inline constexpr RecordField BANNER_WIDTH = layout::within(RECORD, record_layout::BANNER_WIDTH);
inline constexpr RecordField BANNER_HEIGHT = layout::within(RECORD, record_layout::BANNER_HEIGHT);
inline constexpr RecordField BANNER_UNUSED = layout::within(RECORD, record_layout::BANNER_UNUSED);
static_assert(BANNER_WIDTH.offset == 1674 && BANNER_HEIGHT.offset == 1676);

} // namespace confman::file_layout
