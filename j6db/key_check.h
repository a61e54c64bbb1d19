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

    // Keeps the key of the index's current entry, which stands for recno.
    void keepCurrentKey(std::uint16_t recno);
    // Compares the key kept for recno with the one the record's stored bytes
    // (deletion mark first) give.
    void compare(std::uint16_t recno, std::span<const std::uint8_t> record);

    std::uint32_t staleCount() const { return stale_; }
    std::uint16_t firstStale() const { return firstStale_; }

  private:
    const Database& database_;
    std::optional<dbase::KeyExpression> expression_;
    std::string reason_;
    std::vector<dbase::HeldKey> kept_; // by record number
    std::vector<std::uint8_t> computed_;
    std::string why_;
    std::uint32_t stale_ = 0;
    std::uint16_t firstStale_ = 0;
};

} // namespace j6db
