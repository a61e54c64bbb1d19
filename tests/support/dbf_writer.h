// Builds dBASE II data files (.DBF) for tests, in the layout dBASE II writes:
//
//   offset 0    version byte (2)
//   offset 1    record count, 16 bits little-endian
//   offset 3    date of last update, 3 bytes
//   offset 6    record length, 16 bits, the deletion mark included
//   offset 8    32 field descriptors of 16 bytes each:
//                 0 name (10 bytes, zero-padded)  10 zero  11 type letter
//                 12 width  13 field address (2 bytes)  15 decimal places
//               the descriptor after the last field begins with 0x0D;
//   offset 520  0x0D when all 32 descriptors are used
//   offset 521  the records: a deletion mark (' ' or '*') and the fields one
//               after another, a logical field taking exactly one byte
//   then        the trailer (0x1A end mark and whatever follows it)
//
// Everything a damaged or unusual file needs can be set: the version byte,
// a header record count that disagrees with the records, a record length,
// the date bytes, field names in any case, any type letter and width. For
// damage beyond that, build an image and change its bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

constexpr std::size_t DBF_HEADER_SIZE = 521;

// One field descriptor.
struct DbfField {
    std::string name;        // written as given: up to 10 bytes, zero-padded
    char type = 'C';         // written as given; 'C', 'N' and 'L' are the real ones
    std::uint8_t width = 10; // width in the record ('L' fields take one byte whatever it says)
    std::uint8_t decimals = 0;
    std::uint8_t nameEnd = 0; // the 11th name byte; anything but 0 ends the field list
};

// A whole data file.
struct DbfSpec {
    std::vector<DbfField> fields; // at most 32
    // One element per record, one text per field. 'C' texts are padded with
    // blanks on the right, 'N' texts on the left, and both are cut to the
    // width; an 'L' field takes the first byte of its text (' ' when empty).
    // Missing texts are blanks.
    std::vector<std::vector<std::string>> records;
    std::vector<bool> deleted; // record i is marked '*' when deleted[i] is true
    std::uint8_t version = 2;
    std::optional<std::uint16_t> recordCount;  // header count; default records.size()
    std::optional<std::uint16_t> recordLength; // default 1 + the fields' widths
    std::array<std::uint8_t, 3> date{0, 0, 0};
    std::string trailer = "\x1A"; // bytes after the last record
};

// The record length the header gets by default: 1 + each field's width
// (a logical field counts 1).
std::uint16_t dbfRecordLength(const DbfSpec& plan);

// The bytes of one record (the deletion mark included), values as in DbfSpec.
std::vector<std::uint8_t> dbfRecord(const DbfSpec& plan, const std::vector<std::string>& values,
                                    bool deleted = false);

// The whole file.
std::vector<std::uint8_t> dbfImage(const DbfSpec& plan);

// The byte offset of record n (1-based) in an image of plan.
std::size_t dbfRecordOffset(const DbfSpec& plan, std::size_t n);

} // namespace test_support
