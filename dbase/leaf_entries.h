// Every leaf entry of the open index in key order, read from the index file
// in one piece and gathered by visiting each node once: for a reader that
// takes the whole index (an export in key order), at a small part of what
// stepping entry by entry through the node cache costs, which is a read and
// a path of copies for every node.
#pragma once

#include "common/bulk_buffer.h"
#include "dbase/database.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace dbase {

class LeafEntries {
  public:
    // Gathers the leaf entries in the order stepping meets them. Only an
    // index that stepping walks without a fault is gathered: every node
    // reached whole, within K keys and only once, no inner node with a child
    // 0, and record numbers 1 to most, each once. Anything else answers
    // false and leaves nothing gathered: the reader then steps as usual,
    // which meets the fault as every reader of the index does.
    bool gather(const DatabaseControl* db, std::uint32_t most);

    std::size_t size() const { return recnos_.size(); }
    const std::vector<std::uint16_t>& recnos() const { return recnos_; }
    // Entry i's key as the file stores it: L - 2 bytes, text or packed
    // decimal (compare it with storedKeyEquals).
    std::span<const std::uint8_t> storedKey(std::size_t i) const {
        return {bytes_.data() + keyAt_[i], keyBytes_};
    }

  private:
    class Walk;

    j6::BulkBuffer bytes_; // the index file
    std::vector<std::uint16_t> recnos_;
    std::vector<std::uint32_t> keyAt_; // where each entry's key lies in bytes_
    std::size_t keyBytes_ = 0;
};

} // namespace dbase
