// The header of a data file held in memory, read the way db_open reads it,
// for the tools that work on whole files (the checker, the index builder)
// rather than through the control block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dbase {

// One field as the descriptors give it, with where it lies in a record.
struct DbfField {
    std::string name;          // upper case, as db_open holds it
    char type = 'C';           // the stored type letter
    std::uint8_t width = 0;    // the descriptor's width
    std::uint8_t decimals = 0; // decimal places
    std::size_t offset = 0;    // first byte in the record, the deletion mark being byte 0
    std::size_t span = 0;      // bytes in the record: 1 for a logical field, else the width
};

struct DbfHeader {
    std::uint16_t recordCount = 0;
    std::uint16_t recordLength = 0;
    std::array<std::uint8_t, 3> date{};
    std::vector<DbfField> fields;
    // How the field list ended: at a descriptor beginning with 0x0D (or after
    // all 32), or at a descriptor whose 11th name byte is not zero, or where
    // the file ends.
    enum ListEnd : std::uint8_t { END_MARK, NAME_END_BYTE, FILE_END } listEnd = END_MARK;
    std::size_t fieldsEnd = 1; // 1 + the fields' spans: the record length they call for
};

// The header of a data file's bytes; nothing when the file is shorter than
// the fixed fields before the descriptors or its version is not 2.
std::optional<DbfHeader> readDbfHeader(std::span<const std::uint8_t> file);

// The field of that name (any letter case), or null.
const DbfField* findField(const DbfHeader& header, std::string_view name);

} // namespace dbase
