// The layout of dbaux's data segment inside the shared area: everything the
// shell reads through a far pointer that dbaux hands it lives here (result
// texts, the value buffers of "read", the parameter block of a service call,
// the text of a report). The segment begins right after the program segment
// prefix; the shell gives dbaux the memory up to the segment in the prefix's
// word at offset 2, as DOS does.
//
//   OFFSET SIZE  DESCRIPTION
//   0x0000   16  not used; service 3 names offset 0 as its (empty) parameter block
//   0x0010   16  parameter block of the service call in progress (up to three words)
//   0x0020   16  "ok"
//   0x0030   16  "not found"
//   0x0040   16  "close error"
//   0x0050   16  "end of file"
//   0x0060  256  text of the report being shown
//   0x0160 10160 value buffers of "read": 127 buffers of 80 bytes
#pragma once

#include "common/record_layout.h"

#include <cstddef>
#include <cstdint>

namespace dbaux {

// The program segment prefix, of which dbaux reads only the memory top.
namespace psp_layout {
inline constexpr layout::RecordField START{0, 2}; // int 20h, not read
inline constexpr layout::RecordField MEMORY_TOP{2,
                                                2}; // the first segment beyond the program's memory
inline constexpr layout::RecordField REST{4, 252};
inline constexpr std::size_t SIZE = 256;

static_assert(layout::fieldsTileRecord({START, MEMORY_TOP, REST}, SIZE));
} // namespace psp_layout

namespace data {
inline constexpr std::size_t TEXT_SLOT_SIZE = 16;
inline constexpr std::size_t VALUE_BUFFER_SIZE = 80;
inline constexpr std::size_t VALUE_BUFFER_COUNT = 127;
} // namespace data

namespace data_segment_layout {
inline constexpr layout::RecordField NO_ARGS{0x0000, 16};
inline constexpr layout::RecordField SERVICE_PARAMS{0x0010, 16};
inline constexpr layout::RecordField TEXT_OK{0x0020, data::TEXT_SLOT_SIZE};
inline constexpr layout::RecordField TEXT_NOT_FOUND{0x0030, data::TEXT_SLOT_SIZE};
inline constexpr layout::RecordField TEXT_CLOSE_ERROR{0x0040, data::TEXT_SLOT_SIZE};
inline constexpr layout::RecordField TEXT_END_OF_FILE{0x0050, data::TEXT_SLOT_SIZE};
inline constexpr layout::RecordField REPORT_TEXT{0x0060, 256};
inline constexpr layout::RecordField VALUE_BUFFERS{
    0x0160, data::VALUE_BUFFER_COUNT* data::VALUE_BUFFER_SIZE};
inline constexpr std::size_t SIZE = 0x2910;

static_assert(layout::fieldsTileRecord({NO_ARGS, SERVICE_PARAMS, TEXT_OK, TEXT_NOT_FOUND,
                                        TEXT_CLOSE_ERROR, TEXT_END_OF_FILE, REPORT_TEXT,
                                        VALUE_BUFFERS},
                                       SIZE));
} // namespace data_segment_layout

namespace data {

// The data segment is this many paragraphs above the program segment prefix.
inline constexpr std::uint16_t PARAGRAPHS_ABOVE_PSP = 0x10;
static_assert(psp_layout::SIZE == PARAGRAPHS_ABOVE_PSP * 16);

// Paragraphs the data segment needs.
inline constexpr std::uint16_t PARAGRAPHS =
    static_cast<std::uint16_t>((data_segment_layout::SIZE + 15) / 16);

// The offset of a field of the data segment, as a far pointer to it holds it.
constexpr std::uint16_t offsetOf(layout::RecordField field) {
    return static_cast<std::uint16_t>(field.offset);
}

// Offset of value buffer i (0 to 126).
constexpr std::uint16_t valueBuffer(std::size_t i) {
    return static_cast<std::uint16_t>(data_segment_layout::VALUE_BUFFERS.offset +
                                      i * VALUE_BUFFER_SIZE);
}

} // namespace data

} // namespace dbaux
