// A data file with its character index on one field, as the tests and the
// sample use them: record n's key is its text in that field.
#pragma once

#include "tests/support/dbf_writer.h"
#include "tests/support/ndx_writer.h"

#include <cstddef>
#include <cstdint>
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

} // namespace test_support
