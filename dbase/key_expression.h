// The key expressions that dBASE II indexes are built on, as far as their
// results are known exactly: a field name, a text in quotes, "+" (joins texts,
// adds numbers), !(text) upper case, $(text, start, length), TRIM(text) and
// STR(number, width[, decimals]), in any letter case with blanks between the
// parts. Anything else is refused with the reason, never guessed at.
#pragma once

#include "common/result.h"

#include "dbase/dbf_header.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace dbase {

// The widest text key: L = width + 2 and the entry size L + 2 must each fit
// their header byte.
constexpr std::size_t WIDEST_TEXT_KEY = 251;

// The stored key bytes of one record, or why they cannot be computed.
struct RecordKey {
    std::vector<std::uint8_t> bytes; // text: width bytes, blank-padded; number: packed decimal
    std::string why;                 // when bytes is empty
};

class KeyExpression {
  public:
    enum Kind : std::uint8_t { TEXT, NUMBER };

    // The expression over the fields of header, or the reason it is refused
    // ("no field NAMES", "expected ')' at column 9").
    static std::variant<KeyExpression, std::string> parse(std::string_view text,
                                                          const DbfHeader& header);

    Kind kind() const { return kind_; }
    // Text: the key's width whatever one record's value is (L - 2). Number:
    // the width that the index header's key type byte holds; nothing when
    // the rule for this expression is not known (a sum of other widths).
    std::optional<std::size_t> width() const { return width_; }
    // L as the index header holds it.
    std::size_t keySize() const;

    // The key of the record whose bytes (deletion mark first, at least as
    // many as the fields take) are given.
    RecordKey keyOf(std::span<const std::uint8_t> record) const;
    // The same into a buffer the caller keeps from record to record: the key
    // in bytes, or why it cannot be computed.
    j6::Result<void> keyInto(std::span<const std::uint8_t> record,
                             std::vector<std::uint8_t>& bytes) const;
    // When the key is one character field's bytes as they stand, where they
    // lie in a record (offset, width), so that a reader comparing many keys
    // can take them in place; nothing for any other expression.
    std::optional<std::pair<std::size_t, std::size_t>> keyInPlace() const;

    struct Node;

  private:
    std::shared_ptr<const std::vector<Node>> nodes_; // the root is the last
    Kind kind_ = TEXT;
    std::optional<std::size_t> width_;
};

} // namespace dbase
