// What the tests of the database library share: a fixture with a fresh
// directory and a control block, a fatal hook for death tests, files that
// fail on demand, and small builders of databases.
#pragma once

#include "dbase/database.h"
#include "dbase/db_file.h"
#include "tests/support/dbf_writer.h"
#include "tests/support/ndx_writer.h"
#include "tests/support/temp_dir.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace dbase_test {

using Bytes = std::vector<std::uint8_t>;

// The exit status of a death test's fatal report, and the pattern that
// matches exactly the message given.
constexpr int FATAL_EXIT = 86;
std::string fatalPattern(const std::string& message);

// Failures that files opened while the faults are set will show. A file is
// affected when its name ends with `suffix`.
struct Faults {
    std::string suffix;
    bool failClose = false;
    long writesAllowed = -1;       // bytes that may still be written; -1: no limit
    std::int64_t seeksBeyond = -1; // seeks and reads at an offset past this fail; -1: none do
};
void setFaults(const Faults& faults); // installs the faulty opener
void clearFaults();

// A data file of one character field, NAME C 10, with `records` records.
test_support::DbfSpec smallDbf(int records = 3);

// Character entries "K0001", "K0002", ... with record numbers 1, 2, ...
std::vector<test_support::NdxEntry> numberedEntries(int count);

// Hand-made indexes for ndxAssemble: a key as stored with key size 12 (ten
// characters, blank-padded), a header with that key size and at most three
// keys a node unless told otherwise, a leaf of (key, record number) entries
// and an inner node of (child, key, record number) entries with its
// trailing child.
std::vector<std::uint8_t> key10(const std::string& text);
test_support::NdxHeader smallHeader(std::uint16_t root, std::uint8_t keysPerNode = 3,
                                    std::uint8_t keySize = 12);
test_support::NdxNode leafOf(const std::vector<std::pair<std::string, std::uint16_t>>& entries);
test_support::NdxNode
innerOf(const std::vector<std::tuple<std::uint16_t, std::string, std::uint16_t>>& entries,
        std::uint16_t trailing);

// Fixture: a fresh directory, the default budget, the test's fatal hook and
// a control block; at the end the block is freed and every byte of the
// budget must be back.
class DbaseTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::string write(const std::string& name, const Bytes& bytes);
    // Opens the named files of the directory (indexName empty: without index).
    int open(const std::string& dataName, const std::string& indexName);
    // Writes both images as DATA.DBF and DATA.NDX and opens them.
    int openImages(const Bytes& dbf, const Bytes& ndx);
    // Steps to the end; the record numbers in the order met.
    std::vector<std::uint16_t> stepAll(std::size_t limit = 70000);

    test_support::TempDir dir;
    dbase::DatabaseControl* db = nullptr;
};

} // namespace dbase_test
