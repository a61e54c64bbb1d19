// The keys an export meets in the index compared with the keys their records
// give, so that an index gone stale (its data changed by another tool) is
// told rather than followed silently into a wrong order and missed records.
#pragma once

#include "dbase/dbase.h"
#include "j6db/database_pair.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace j6db {

class KeyCheck {
  public:
    // For the open database with its index.
    explicit KeyCheck(const Database& database);

    // Whether the index's expression is understood, and why not.
    bool comparing() const { return expression_.has_value(); }
    const std::string& notComparedReason() const { return reason_; }

    // Keeps the key of the index's current entry, after those kept before.
    void keepCurrentKey();
    // Compares the taken-th key kept (counted from 0 over the whole walk)
    // with the one that record recno's stored bytes (deletion mark first)
    // give. The keys stay kept: no more than the data file's records are.
    void compare(std::size_t taken, std::uint16_t recno, std::span<const std::uint8_t> record);
    // The same for a key as its entry stores it (dbase::LeafEntries).
    void compareStored(std::span<const std::uint8_t> stored, std::uint16_t recno,
                       std::span<const std::uint8_t> record) {
        // The usual key, a character field that matches its entry byte for
        // byte, is told here; every other goes the whole way.
        if (!(textInPlace_ && stored.size() <= textInPlace_->second &&
              textInPlace_->first + textInPlace_->second <= record.size() &&
              std::memcmp(stored.data(), record.data() + textInPlace_->first, stored.size()) ==
                  0)) {
            compareStoredWhole(stored, recno, record);
        }
    }

    std::uint32_t staleCount() const { return stale_; }
    std::uint16_t firstStale() const { return firstStale_; }

  private:
    // The key that the record gives; nothing when it cannot be computed.
    std::optional<std::span<const std::uint8_t>> keyOf(std::span<const std::uint8_t> record);
    void count(bool equal, std::uint16_t recno);
    void compareStoredWhole(std::span<const std::uint8_t> stored, std::uint16_t recno,
                            std::span<const std::uint8_t> record);

    const Database& database_;
    std::optional<dbase::KeyExpression> expression_;
    std::string reason_;
    dbase::HeldKeys kept_; // in the order the entries were met
    // A key of one character field is compared where it lies in the record.
    std::optional<std::pair<std::size_t, std::size_t>> inPlace_;
    // inPlace_ for a character index, whose keys compare as bytes.
    std::optional<std::pair<std::size_t, std::size_t>> textInPlace_;
    std::vector<std::uint8_t> computed_;
    std::uint32_t stale_ = 0;
    std::uint16_t firstStale_ = 0;
};

} // namespace j6db
