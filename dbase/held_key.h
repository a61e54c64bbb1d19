// Keys of the open index's entries, and their comparison with keys computed
// from records (key_expression.h), for a reader that checks the index it
// steps through against the data.
#pragma once

#include "dbase/database.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace dbase {

// Whether computed (the bytes KeyExpression gives: text, or packed decimal)
// equals a key as an entry stores it (L - 2 bytes): numbers by value; text
// fitted to the key's size as writers fit keys (blank-padded or cut) and
// compared up to a zero byte.
bool storedKeyEquals(const DatabaseControl* db, std::span<const std::uint8_t> stored,
                     std::span<const std::uint8_t> computed);

// Keys of the current entry as it moves, kept in the order taken, in one
// block with a fixed slot each: a reader that takes the keys of many entries
// and then meets their records in the same order reads them in sequence,
// with no allocation per key.
class HeldKeys {
  public:
    // For the open database with its index.
    explicit HeldKeys(const DatabaseControl* db);

    // Keeps the current entry's key; an empty one when there is no current
    // entry.
    void takeCurrent();
    std::size_t size() const { return bytes_.size() / slot_; }

    // Whether computed equals the i-th key taken, as storedKeyEquals compares.
    bool equals(std::size_t i, std::span<const std::uint8_t> computed) const;

  private:
    const DatabaseControl* db_;
    bool numeric_;
    std::size_t slot_; // a double, or the L - 2 bytes of text
    std::vector<std::uint8_t> bytes_;
};

} // namespace dbase
