// The check of a data file's header against the file: the record count
// against the file's size, the record length against the fields, the
// descriptors, the terminator and the end mark; with the deleted records
// counted on the way.
#pragma once

#include "dbase/check_finding.h"
#include "dbase/dbf_header.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace dbase {

struct DataCheck {
    std::optional<DbfHeader> header; // nothing when the file is not a data file at all
    std::uint32_t wholeRecords = 0;  // records of the count that the file holds whole
    std::uint32_t deleted = 0;       // of those, marked deleted
    std::vector<CheckFinding> findings;
};

DataCheck checkDataFile(std::span<const std::uint8_t> file);

// The bytes of record n (1-based) of a checked file, deletion mark first;
// empty when the file does not hold it whole.
std::span<const std::uint8_t> recordBytes(const DataCheck& check,
                                          std::span<const std::uint8_t> file, std::uint32_t n);

} // namespace dbase
