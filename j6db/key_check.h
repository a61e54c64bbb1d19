// The keys an export meets in the index compared with the keys their records
// give, so that an index gone stale (its data changed by another tool) is
// told rather than followed silently into a wrong order and missed records.
#pragma once

#include "dbase/dbase.h"
#include "j6db/database_pair.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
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
    // Compares the taken-th key kept with the one that record recno's stored
    // bytes (deletion mark first) give.
    void compare(std::size_t taken, std::uint16_t recno, std::span<const std::uint8_t> record);
    // Forgets the keys kept, once their records are compared.
    void forgetKept();

    std::uint32_t staleCount() const { return stale_; }
    std::uint16_t firstStale() const { return firstStale_; }

  private:
    const Database& database_;
    std::optional<dbase::KeyExpression> expression_;
    std::string reason_;
    dbase::HeldKeys kept_; // in the order the entries were met
    std::vector<std::uint8_t> computed_;
    std::uint32_t stale_ = 0;
    std::uint16_t firstStale_ = 0;
};

} // namespace j6db
