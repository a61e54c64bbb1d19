// Index node blocks to nodes in memory and back.
#include "dbase/node_codec.h"

#include "common/le_bytes.h"
#include "dbase/index_header.h"
#include "dbase/numeric_key.h"

#include <algorithm>
#include <cstring>

namespace dbase {

NodeFormat nodeFormat(const IndexHeader& header) {
    return NodeFormat{header.m_key_size, header.m_keys_per_node, header.m_key_numeric != 0};
}

// Decodes in place, straight into the entries the buffer already owns. A refusal can come after
// some entries were overwritten, while m_key_count is set only at the end, so after false the
// contents belong to no single node and must not be used.
bool decodeNode(const NodeFormat& format, std::span<const std::uint8_t> block, NodeBuffer& buffer) {
    const std::size_t entrySize = ndx::entrySize(format.keySize);
    // L must be at least 2, since the subtraction is unsigned and would wrap to a huge length.
    const std::size_t keyBytes = format.keySize - 2u;
    if (block.size() < ndx::node_layout::COUNT.end()) {
        return false;
    }
    const std::size_t count = le::get8(block, ndx::node_layout::COUNT);
    buffer.m_entries[0]->m_child = 0;
    // The trailing child sits in entry c, so c keys take c + 1 entries: with K = 10 a full node
    // uses all 11.
    if (count > format.keysPerNode || count + 1 > buffer.capacity) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = ndx::node_layout::ENTRIES + i * entrySize;
        if (block.size() < at + entrySize) {
            return false; // the block ends inside the used part
        }
        const auto bytes = block.subspan(at, entrySize);
        KeyEntry* entry = buffer.m_entries[i];
        entry->m_child = le::get16(bytes, ndx::entry_layout::CHILD);
        entry->m_recno = le::get16(bytes, ndx::entry_layout::RECNO);
        const std::span<const std::uint8_t> key = bytes.subspan(ndx::entry_layout::KEY, keyBytes);
        if (format.numeric) {
            double number = 0.0;
            numeric_key_decode(number, key);
            // The double is stored as raw bytes in the key buffer, and keyNumber reads it back the
            // same way.
            std::memcpy(entry->m_key, &number, sizeof number);
        } else {
            // Clearing all L + 1 bytes first removes the previous node's key and terminates the
            // text: with L = 10, 8 bytes are copied and 3 zeros remain.
            std::memset(entry->m_key, 0, entry->keyBytes);
            std::memcpy(entry->m_key, key.data(), keyBytes);
        }
    }
    KeyEntry* trailing = buffer.m_entries[count];
    // Entry 0 tells the kind of node, so this test has to follow the loop. With L = 10 and 3 keys
    // the trailing child lies at 37, and an inner node needs 39 bytes. Without keys it lies at 1,
    // and m_entries[0] itself is the trailing entry.
    if (count == 0 || buffer.m_entries[0]->m_child != 0) {
        const std::size_t at = ndx::node_layout::ENTRIES + count * entrySize;
        if (block.size() < at + ndx::TRAILING_CHILD_SIZE) {
            return false;
        }
        trailing->m_child = le::get16(block, at);
    } else {
        // The buffer is reused, so a child left by an earlier node must not survive in a leaf.
        trailing->m_child = 0;
    }
    buffer.m_key_count = static_cast<std::uint8_t>(count);
    return true;
}

// Returns the length of the used part, which write_node takes as the number of bytes to write:
// with L = 10 and 3 keys, 37 for a leaf and 39 for an inner node.
std::size_t encodeNode(const NodeFormat& format, const NodeBuffer& buffer,
                       std::span<std::uint8_t, ndx::BLOCK_SIZE> block) {
    std::fill(block.begin(), block.end(), std::uint8_t{0});
    const std::size_t count = buffer.m_key_count;
    le::put8(block, ndx::node_layout::COUNT, buffer.m_key_count);
    const std::size_t entrySize = ndx::entrySize(format.keySize);
    const std::size_t keyBytes = format.keySize - 2u;
    std::size_t used = ndx::node_layout::ENTRIES;
    // The second condition keeps every entry inside the block. With L = 2 and 127 keys the entries
    // end at 509, leaving room for the trailing child up to 511.
    for (std::size_t i = 0; i < count && used + entrySize <= ndx::BLOCK_SIZE; ++i) {
        const KeyEntry* entry = buffer.m_entries[i];
        const auto bytes = block.subspan(used, entrySize);
        le::put16(bytes, ndx::entry_layout::CHILD, entry->m_child);
        le::put16(bytes, ndx::entry_layout::RECNO, entry->m_recno);
        std::uint8_t* key = bytes.data() + ndx::entry_layout::KEY;
        if (format.numeric) {
            std::uint8_t area[ndx::KEY_WORK_AREA];
            numeric_key_encode(keyNumber(*entry), area);
            std::memcpy(key, area, keyBytes);
        } else {
            // The buffer in memory is longer than the stored key, so the terminator is not
            // written: L = 10 stores 8 of 11 bytes.
            std::memcpy(key, entry->m_key, std::min<std::size_t>(keyBytes, entry->keyBytes));
        }
        used += entrySize;
    }
    // The trailing child wherever decodeNode looks for one.
    if ((count == 0 || buffer.m_entries[0]->m_child != 0) &&
        used + ndx::TRAILING_CHILD_SIZE <= ndx::BLOCK_SIZE) {
        le::put16(block, used, buffer.m_entries[count]->m_child);
        used += ndx::TRAILING_CHILD_SIZE;
    }
    return used;
}

} // namespace dbase
