// The index of every record of a data file held in memory, deleted ones too
// (as dBASE II indexes them), on an expression understood: the keys, their
// order and the file's bytes in one step.
#pragma once

#include "dbase/data_check.h"
#include "dbase/key_expression.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace dbase {

// The key type byte of an index on expression: 0 for a text key; for a
// number, its key width, or for a sum of unknown width the type byte an
// older index on it held (knownType, 0 for none); none when neither is known.
std::optional<std::uint8_t> indexKeyType(const KeyExpression& expression,
                                         std::uint8_t knownType = 0);

// Why no index was built: a record whose key cannot be computed (record is
// its number) or a tree too large for 16-bit node numbers (record 0).
struct IndexRefusal {
    std::uint32_t record = 0;
    std::string why;
};

// data and dataCheck as checkDataFile gives them, with every counted record
// whole; keyType the header's key type byte (0 for a text expression).
std::variant<std::vector<std::uint8_t>, IndexRefusal>
indexFromData(const KeyExpression& expression, const std::string& expressionText,
              std::uint8_t keyType, std::span<const std::uint8_t> data, const DataCheck& dataCheck);

} // namespace dbase
