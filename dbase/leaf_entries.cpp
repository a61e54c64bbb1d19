#include "dbase/leaf_entries.h"

#include "common/le_bytes.h"
#include "dbase/db_file.h"
#include "dbase/index_header.h"
#include "dbase/index_shape.h"
#include "dbase/ndx_layout.h"
#include "dbase/node_codec.h"

#include <algorithm>
#include <bitset>

namespace dbase {

namespace {

// The largest index that 16-bit node numbers can address.
constexpr std::size_t MOST_INDEX_BYTES = std::size_t{65536} * ndx::BLOCK_SIZE;

} // namespace

// Depth first from the root, the children of an inner node left to right,
// the trailing one last, as stepping goes.
class LeafEntries::Walk {
  public:
    Walk(LeafEntries& entries, const NodeFormat& format, std::uint32_t most)
        : entries_(entries), format_(format), most_(most) {}

    bool from(std::uint16_t root) {
        struct Level {
            std::uint16_t node;
            std::uint16_t next; // the next child to visit
            std::uint16_t count;
        };
        Level path[DEEPEST_INDEX];
        std::uint32_t depth = 0;
        std::uint16_t node = root;
        for (;;) {
            // Down to the next leaf, noting the inner nodes passed.
            for (;;) {
                std::span<const std::uint8_t> block;
                if (node == 0 || reached_.test(node) || !blockOf(node, block)) {
                    return false;
                }
                reached_.set(node);
                const std::uint16_t count = le::get8(block, ndx::node_layout::COUNT);
                const std::uint16_t first = childAt(block, 0);
                if (first == 0) {
                    if (!takeLeaf(node, block, count)) {
                        return false;
                    }
                    break;
                }
                if (depth == DEEPEST_INDEX) {
                    return false;
                }
                path[depth++] = Level{node, 1, count};
                node = first;
            }
            // Up to the nearest inner node with a child left to visit.
            while (depth > 0 && path[depth - 1].next > path[depth - 1].count) {
                --depth;
            }
            if (depth == 0) {
                return true;
            }
            Level& top = path[depth - 1];
            std::span<const std::uint8_t> block;
            blockOf(top.node, block); // sound: it was reached
            node = childAt(block, top.next++);
        }
    }

  private:
    std::size_t entrySize() const { return ndx::entrySize(format_.keySize); }

    // The node's block as far as the file holds it, when its used part is
    // there: the count within K, the entries and, in an inner node or one
    // without keys, the trailing child.
    bool blockOf(std::uint16_t node, std::span<const std::uint8_t>& block) const {
        const std::span<const std::uint8_t> bytes(entries_.bytes_.data(), entries_.bytes_.size());
        const std::size_t at = std::size_t{node} * ndx::BLOCK_SIZE;
        if (at + ndx::node_layout::COUNT.end() > bytes.size()) {
            return false;
        }
        block = bytes.subspan(at, std::min(ndx::BLOCK_SIZE, bytes.size() - at));
        const std::size_t count = le::get8(block, ndx::node_layout::COUNT);
        const std::size_t entriesEnd = ndx::node_layout::ENTRIES + count * entrySize();
        if (count > format_.keysPerNode || entriesEnd > block.size()) {
            return false;
        }
        const bool trailing = count == 0 || childAt(block, 0) != 0;
        return !trailing || entriesEnd + ndx::TRAILING_CHILD_SIZE <= block.size();
    }

    // Child i, the trailing child at i = count; entry 0's child tells an
    // inner node from a leaf, and a node without keys by its trailing child.
    std::uint16_t childAt(std::span<const std::uint8_t> block, std::size_t i) const {
        return le::get16(block, ndx::node_layout::ENTRIES + i * entrySize());
    }

    bool takeLeaf(std::uint16_t node, std::span<const std::uint8_t> block, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t at = ndx::node_layout::ENTRIES + i * entrySize();
            const std::uint16_t recno = le::get16(block.subspan(at), ndx::entry_layout::RECNO);
            if (recno == 0 || recno > most_ || listed_.test(recno)) {
                return false;
            }
            listed_.set(recno);
            entries_.recnos_.push_back(recno);
            entries_.keyAt_.push_back(static_cast<std::uint32_t>(
                std::size_t{node} * ndx::BLOCK_SIZE + at + ndx::entry_layout::KEY));
        }
        return true;
    }

    LeafEntries& entries_;
    NodeFormat format_;
    std::uint32_t most_;
    std::bitset<65536> reached_;
    std::bitset<65536> listed_;
};

bool LeafEntries::gather(const DatabaseControl* db, std::uint32_t most) {
    bytes_ = j6::BulkBuffer();
    recnos_.clear();
    keyAt_.clear();
    const IndexHeader* header = db->m_index_hdr;
    if (db->m_index_file == nullptr || header == nullptr || header->m_root == 0 ||
        header->m_key_size < 2) {
        return false;
    }
    const std::int64_t size = db->m_index_file->size();
    if (size < 0) {
        return false;
    }
    bytes_ = j6::BulkBuffer(std::min(static_cast<std::size_t>(size), MOST_INDEX_BYTES));
    keyBytes_ = header->m_key_size - 2u;
    recnos_.reserve(most);
    keyAt_.reserve(most);
    const bool gathered =
        db->m_index_file->readAt(0, bytes_.data(), bytes_.size()) == bytes_.size() &&
        Walk(*this, nodeFormat(*header), most).from(header->m_root);
    if (!gathered) {
        bytes_ = j6::BulkBuffer();
        recnos_.clear();
        keyAt_.clear();
    }
    return gathered;
}

} // namespace dbase
