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

#include <cstddef>
#include <cstdint>

namespace dbase::dbf {

constexpr std::size_t kVersionAt = 0, kVersionSize = 1;
constexpr std::size_t kRecCountAt = 1, kRecCountSize = 2;
constexpr std::size_t kDateAt = 3, kDateSize = 3;
constexpr std::size_t kRecLenAt = 6, kRecLenSize = 2;
constexpr std::size_t kDescriptorsAt = 8, kDescriptorCount = 32, kDescriptorSize = 16;
constexpr std::size_t kTerminatorAt = 520, kTerminatorSize = 1;
constexpr std::size_t kHeaderSize = 521;

static_assert(kVersionAt + kVersionSize == kRecCountAt);
static_assert(kRecCountAt + kRecCountSize == kDateAt);
static_assert(kDateAt + kDateSize == kRecLenAt);
static_assert(kRecLenAt + kRecLenSize == kDescriptorsAt);
static_assert(kDescriptorsAt + kDescriptorCount * kDescriptorSize == kTerminatorAt);
static_assert(kTerminatorAt + kTerminatorSize == kHeaderSize);

// Within a field descriptor.
constexpr std::size_t kNameAt = 0, kNameSize = 10;
constexpr std::size_t kNameEndAt = 10, kNameEndSize = 1;
constexpr std::size_t kTypeAt = 11, kTypeSize = 1;
constexpr std::size_t kWidthAt = 12, kWidthSize = 1;
constexpr std::size_t kAddressAt = 13, kAddressSize = 2;
constexpr std::size_t kDecimalsAt = 15, kDecimalsSize = 1;

static_assert(kNameAt + kNameSize == kNameEndAt);
static_assert(kNameEndAt + kNameEndSize == kTypeAt);
static_assert(kTypeAt + kTypeSize == kWidthAt);
static_assert(kWidthAt + kWidthSize == kAddressAt);
static_assert(kAddressAt + kAddressSize == kDecimalsAt);
static_assert(kDecimalsAt + kDecimalsSize == kDescriptorSize);

constexpr std::uint8_t kVersion = 2;
constexpr std::uint8_t kFieldListEnd = 0x0D;
constexpr std::uint8_t kEndMark = 0x1A;
constexpr std::size_t kEndMarkBoundary = 1024; // close pads the end marks to this

// The longest character value kept: the value slot holds it and a zero.
constexpr std::size_t kLongestText = 254;

// Within a record: the deletion mark, then the fields; a logical field takes
// one byte, the others their width. The longest record the fields can make.
constexpr std::size_t kDeletionMarkSize = 1;
constexpr std::size_t kLogicalSize = 1;
constexpr std::size_t kLongestRecord = kDeletionMarkSize + kDescriptorCount * 255;

} // namespace dbase::dbf
