/*
 * Makes a data file and its index from one plan, and judges whether a later copy of either file
 * differs only where a close may write. The index entries are taken from the plan's own records,
 * so both files agree on record numbers. The two comparisons go byte by byte, and the data file's
 * one needs the records' end, which dbfRecordsEnd works out from the header.
 */
#include "tests/support/database_files.h"

#include "common/le_bytes.h"
#include "tests/support/temp_dir.h"

#include <algorithm>

namespace test_support {

namespace {

constexpr std::size_t DBF_HEADER_END = 521; // where the records start
constexpr std::size_t MARK_BOUNDARY = 1024; // a close's end marks reach the next of these
constexpr std::size_t NDX_BLOCK = 512;      // the index header block
constexpr std::size_t NDX_HEADER_FROM = 2;  // a close writes the header from here

} // namespace

std::vector<NdxEntry> ndxEntriesOn(const DbfSpec& plan, std::size_t field, std::uint8_t keySize) {
    std::vector<NdxEntry> entries;
    for (std::size_t i = 0; i < plan.records.size(); ++i) {
        // Record numbers start at 1. at() throws when a record has no text for the field.
        entries.push_back({plan.records[i].at(field), 0.0, static_cast<std::uint16_t>(i + 1), {}});
    }
    ndxSort(entries, keySize, false);
    return entries;
}

bool writeIndexedDatabase(const DbfSpec& plan, const std::string& dataPath,
                          const std::string& indexPath, NdxSpec shape, std::size_t field) {
    shape.keySize = static_cast<std::uint8_t>(plan.fields.at(field).width + 2);
    shape.expression = plan.fields.at(field).name;
    const std::vector<NdxEntry> entries = ndxEntriesOn(plan, field, shape.keySize);
    // The index is written only after the data file succeeded.
    return writeFile(dataPath, dbfImage(plan)) &&
           writeFile(indexPath, ndxBuild(shape, entries).bytes);
}

std::optional<std::size_t> dbfRecordsEnd(std::span<const std::uint8_t> dbf) {
    if (dbf.size() < 8) {
        return std::nullopt;
    }
    // Three records of 32 bytes give 521 + 96 = 617. The result can lie past the end of the file;
    // dataFileKeptByClose checks for that.
    return DBF_HEADER_END + std::size_t{le::get16(dbf, 1)} * le::get16(dbf, 6);
}

bool dataFileKeptByClose(std::span<const std::uint8_t> before, std::span<const std::uint8_t> after,
                         std::optional<std::size_t> recordsEnd) {
    // With from equal to to no byte counts as a mark, so after must equal before.
    std::size_t from = before.size();
    std::size_t to = before.size();
    if (recordsEnd && *recordsEnd <= before.size()) {
        from = *recordsEnd;
        // An end at 617 allows marks up to 1024; an end exactly at 1024 allows them up to 2048.
        to = std::max(before.size(), (*recordsEnd / MARK_BOUNDARY + 1) * MARK_BOUNDARY);
    }
    if (after.size() < before.size() || after.size() > to) {
        return false;
    }
    for (std::size_t i = 0; i < after.size(); ++i) {
        const bool mark = i >= from && i < to && after[i] == 0x1A;
        if (!mark && (i >= before.size() || after[i] != before[i])) {
            return false;
        }
    }
    return true;
}

bool indexFileKeptByClose(std::span<const std::uint8_t> before,
                          std::span<const std::uint8_t> after) {
    if (after.size() < before.size() || after.size() > std::max(before.size(), NDX_BLOCK)) {
        return false;
    }
    for (std::size_t i = 0; i < after.size(); ++i) {
        const bool header = i >= NDX_HEADER_FROM && i < NDX_BLOCK;
        // Bytes 0 and 1 must stay as they were, or be zero where before was too short to have
        // them.
        if (!header && (i < before.size() ? after[i] != before[i] : after[i] != 0)) {
            return false;
        }
    }
    return true;
}

} // namespace test_support
