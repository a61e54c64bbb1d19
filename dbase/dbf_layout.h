// The dBASE II data file (.DBF) as this library reads it.
//
// Header, 521 bytes whatever the number of fields:
//
//   OFFSET SIZE DESCRIPTION
//      0     1  version, 2 for a dBASE II file
//      1     2  number of records, unsigned
//      3     3  date of last update (not interpreted; often all zero)
//      6     2  record length in bytes, the deletion mark included
//      8   512  32 field descriptors of 16 bytes, in field order; the one
//               after the last field begins with 0x0D
//    520     1  0x0D when all 32 descriptors are used (not read)
//
// Field descriptor, 16 bytes:
//
//   OFFSET SIZE DESCRIPTION
//      0    10  field name, zero-padded (upper case as dBASE II writes it;
//               a colon may occur: EMP:NMBR)
//     10     1  zero; anything else ends the field list
//     11     1  type letter: C character, N numeric, L logical
//     12     1  width in the record
//     13     2  field address (not used: fields follow one another)
//     15     1  decimal places
//
// Record n (1-based) starts at 521 + (n - 1) x record length: a deletion mark
// (' ', or '*' for a deleted record, read like any other), then the fields
// with no gaps; a logical field takes one byte whatever its width says. After
// the last record the file holds 0x1A end marks, up to a 1024-byte boundary
// when this library closes it; bytes after the marks are leftovers, and the
// header's record count, not the file size, tells how many records there are.
#pragma once

#include "common/record_layout.h"

#include <cstddef>
#include <cstdint>

namespace dbase::dbf {

namespace descriptor_layout {
inline constexpr layout::RecordField NAME{0, 10};
inline constexpr layout::RecordField NAME_END{10, 1};
inline constexpr layout::RecordField TYPE{11, 1};
inline constexpr layout::RecordField WIDTH{12, 1};
inline constexpr layout::RecordField ADDRESS{13, 2};
inline constexpr layout::RecordField DECIMALS{15, 1};
inline constexpr std::size_t SIZE = 16;

static_assert(layout::fieldsTileRecord({NAME, NAME_END, TYPE, WIDTH, ADDRESS, DECIMALS}, SIZE));
} // namespace descriptor_layout

inline constexpr std::size_t DESCRIPTOR_COUNT = 32;

namespace header_layout {
inline constexpr layout::RecordField VERSION{0, 1};
inline constexpr layout::RecordField RECORD_COUNT{1, 2};
inline constexpr layout::RecordField DATE{3, 3};
inline constexpr layout::RecordField RECORD_LENGTH{6, 2};
inline constexpr layout::RecordField DESCRIPTORS{8, DESCRIPTOR_COUNT* descriptor_layout::SIZE};
inline constexpr layout::RecordField TERMINATOR{520, 1};
inline constexpr std::size_t SIZE = 521;

static_assert(layout::fieldsTileRecord({VERSION, RECORD_COUNT, DATE, RECORD_LENGTH, DESCRIPTORS,
                                        TERMINATOR},
                                       SIZE));
} // namespace header_layout

inline constexpr std::uint8_t FILE_VERSION = 2;
inline constexpr std::uint8_t FIELD_LIST_END = 0x0D;
inline constexpr std::uint8_t END_MARK = 0x1A;
inline constexpr std::size_t END_MARK_BOUNDARY = 1024; // close pads the end marks to this

// The longest character value kept: the value slot holds it and a zero.
inline constexpr std::size_t LONGEST_TEXT = 254;

// Within a record: the deletion mark, then the fields; a logical field takes
// one byte, the others their width. The longest record the fields can make.
inline constexpr std::size_t DELETION_MARK_SIZE = 1;
inline constexpr std::size_t LOGICAL_SIZE = 1;
inline constexpr std::size_t LONGEST_RECORD = DELETION_MARK_SIZE + DESCRIPTOR_COUNT * 255;

} // namespace dbase::dbf
