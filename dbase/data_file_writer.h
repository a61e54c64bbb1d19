// Writing a new dBASE II data file (.DBF) whole, as dBASE II lays it out and
// as dbaux's close leaves it: the header with version 2, the record count,
// the date (month, day, year less 1900), the record length and one
// descriptor a field, the 0x0D after the last descriptor; the records from
// offset 521; then 0x1A end marks up to the next 1024-byte boundary (at
// least one), so that opening and closing the file in dbaux changes no byte.
#pragma once

#include "common/byte_sink.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace dbase {

// One field of a new file. The name is written as given (upper case, at
// most 10 bytes); a logical field is one byte wide whatever width says.
struct NewField {
    std::string name;
    char type = 'C'; // 'C', 'N' or 'L'
    std::uint8_t width = 1;
    std::uint8_t decimals = 0;
};

// The header date as stored: month, day, year less 1900.
using HeaderDate = std::array<std::uint8_t, 3>;
HeaderDate headerDate(int year, int month, int day);

// 1 (the deletion mark) + each field's width in the record.
std::size_t newRecordLength(std::span<const NewField> fields);

// The 521 header bytes of a file of these fields (at most 32) and records.
std::vector<std::uint8_t> newDataFileHeader(std::span<const NewField> fields,
                                            std::uint16_t recordCount, HeaderDate date);

// The end marks that follow data ending at byte offset dataEnd.
std::vector<std::uint8_t> endMarksAfter(std::size_t dataEnd);

// Writes the whole file into sink: the header, `records` (recordCount
// records of newRecordLength bytes one after another, each with its
// deletion mark), the end marks. The records are handed over as a lasting
// piece. False when the sink refused a piece.
bool writeNewDataFile(confman::ByteSink& sink, std::span<const NewField> fields, HeaderDate date,
                      std::uint16_t recordCount, std::span<const std::uint8_t> records);

} // namespace dbase
