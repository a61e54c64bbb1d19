// A data file with its character index on one field, as the tests and the
// sample use them (record n's key is its text in that field), and what a
// close of the database may write into such files.
#pragma once

#include "tests/support/dbf_writer.h"
#include "tests/support/ndx_writer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace test_support {

// The entries of an index of key size keySize on field `field` of plan's
// records, sorted into index order (equal keys by record number).
std::vector<NdxEntry> ndxEntriesOn(const DbfSpec& plan, std::size_t field, std::uint8_t keySize);

// Writes plan as dataPath and its index on field `field` as indexPath, built
// as shape says but with the field's width + 2 as key size and its name as
// key expression. True when both files were written whole.
bool writeIndexedDatabase(const DbfSpec& plan, const std::string& dataPath,
                          const std::string& indexPath, NdxSpec shape = {}, std::size_t field = 0);

// The end of the records that a data file's header counts (521 + count x
// record length); nothing when the file ends before those fields.
std::optional<std::size_t> dbfRecordsEnd(std::span<const std::uint8_t> dbf);

// True when after is what a close may have made of the data file before,
// whose records end at recordsEnd: before unchanged, but for end marks
// (0x1A) from recordsEnd up to the next 1024-byte boundary, which a close
// writes only when the records end inside the file (never with no end).
bool dataFileKeptByClose(std::span<const std::uint8_t> before, std::span<const std::uint8_t> after,
                         std::optional<std::size_t> recordsEnd);

// True when after is what a close may have made of the index file before:
// unchanged but for the header block from offset 2, which a close writes
// whole (a shorter file grows to the block, with zeros before offset 2).
bool indexFileKeptByClose(std::span<const std::uint8_t> before,
                          std::span<const std::uint8_t> after);

} // namespace test_support
