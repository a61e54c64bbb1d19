// Keys of the open index's entries as the library holds them, kept in the
// order taken, and their comparison with keys computed from records
// (key_expression.h), for a reader that checks the index it steps through
// against the data.
//
// The keys lie in one block, a fixed slot each, in the order taken: a reader
// that takes the keys of a batch of entries and then meets their records in
// the same order reads them in sequence, with no allocation per key.
#pragma once

#include "dbase/database.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace dbase {

class HeldKeys {
  public:
    // For the open database with its index.
    explicit HeldKeys(const DatabaseControl* db);

    // Keeps the current entry's key; an empty one when there is no current
    // entry.
    void takeCurrent();
    std::size_t size() const { return bytes_.size() / slot_; }
    void clear() { bytes_.clear(); }

    // Whether computed (the bytes KeyExpression gives: text, or packed
    // decimal) equals the i-th key taken: numbers by value; text fitted to
    // the index's key size as writers fit keys (blank-padded or cut) and
    // compared up to a zero byte.
    bool equals(std::size_t i, std::span<const std::uint8_t> computed) const;

  private:
    const DatabaseControl* db_;
    bool numeric_;
    std::size_t slot_; // a double, or L bytes of text, zero-filled after its end
    std::vector<std::uint8_t> bytes_;
};

} // namespace dbase
