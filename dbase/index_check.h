// The check of an index file: its structure (every node reached once, one
// leaf depth, key counts within K, keys ascending, each inner entry equal to
// the last leaf entry of its subtree, the header values consistent) and,
// given its data file, the index against the data (every record once, no
// record past the count, each key what its record gives).
#pragma once

#include "dbase/check_finding.h"
#include "dbase/data_check.h"

#include <cstdint>
#include <span>
#include <vector>

namespace dbase {

struct IndexCheck {
    std::uint32_t nodes = 0;   // nodes reached from the root
    std::uint32_t entries = 0; // leaf entries
    std::uint32_t depth = 0;   // levels; 1 when the root is a leaf
    bool keysCompared = false; // the key expression was understood and the keys compared
    std::vector<CheckFinding> findings;
};

// data and dataCheck are the data file and its check (checkDataFile).
IndexCheck checkIndexFile(std::span<const std::uint8_t> index, std::span<const std::uint8_t> data,
                          const DataCheck& dataCheck);

} // namespace dbase
