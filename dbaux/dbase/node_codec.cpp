// Index node blocks to nodes in memory and back.
#include "dbaux/dbase/node_codec.h"

#include "common/le_bytes.h"
#include "dbaux/dbase/index_header.h"
#include "dbaux/dbase/numeric_key.h"

#include <algorithm>
#include <cstring>

namespace dbase {

NodeFormat node_format(const IndexHeader& header) {
    return NodeFormat{header.m_key_size, header.m_keys_per_node, header.m_key_numeric != 0};
}

// Checks each piece against the block's length before reading it. With L = 10 an entry takes 12
// bytes, 8 of them key, so entry 1 starts at byte 13. L must be at least 2, or the key length
// wraps round.
bool decode_node(const NodeFormat& format, std::span<const std::uint8_t> block,
                 NodeBuffer& buffer) {
    const std::size_t entry_size = ndx::entry_size(format.m_key_size);
    const std::size_t key_bytes = format.m_key_size - 2u;
    if (block.size() < ndx::kCountAt + ndx::kCountSize) {
        return false;
    }
    const std::size_t count = le::get8(block, ndx::kCountAt);
    // A block refused for its count thus leaves entry 0 without a child instead of with that of
    // the node held before.
    buffer.m_entries[0]->m_child = 0;
    // One entry more than the count is needed, because the trailing child is stored in the entry
    // after the last key.
    if (count > format.m_keys_per_node || count + 1 > buffer.m_capacity) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = ndx::kEntriesAt + i * entry_size;
        if (block.size() < at + entry_size) {
            return false; // the block ends inside the used part
        }
        KeyEntry* entry = buffer.m_entries[i];
        entry->m_child = le::get16(block, at + ndx::kChildAt);
        entry->m_recno = le::get16(block, at + ndx::kRecnoAt);
        const std::span<const std::uint8_t> key = block.subspan(at + ndx::kKeyAt, key_bytes);
        if (format.m_numeric) {
            double number = 0.0;
            numeric_key_decode(number, key);
            // The double is copied bytewise because the key buffer is plain bytes, with no promise
            // of alignment for a double; key_number reads it back the same way.
            std::memcpy(entry->m_key, &number, sizeof number);
        } else {
            // Clearing the whole buffer of L + 1 bytes leaves three zeros after the L - 2 bytes of
            // text, which terminate it and remove what a longer earlier key left.
            std::memset(entry->m_key, 0, entry->m_key_bytes);
            std::memcpy(entry->m_key, key.data(), key_bytes);
        }
    }
    // Only the child of this extra entry is set; its key and record number may be left from an
    // earlier node and mean nothing.
    KeyEntry* trailing = buffer.m_entries[count];
    if (count == 0 || buffer.m_entries[0]->m_child != 0) {
        const std::size_t at = ndx::kEntriesAt + count * entry_size;
        if (block.size() < at + ndx::kTrailingSize) {
            return false;
        }
        trailing->m_child = le::get16(block, at);
    } else {
        trailing->m_child = 0;
    }
    // The count is stored only once everything has been decoded, so a refused block leaves the
    // earlier count standing beside entries that may be partly overwritten.
    buffer.m_key_count = static_cast<std::uint8_t>(count);
    return true;
}

std::size_t encode_node(const NodeFormat& format, const NodeBuffer& buffer,
                        std::span<std::uint8_t, ndx::kBlockSize> block) {
    std::fill(block.begin(), block.end(), std::uint8_t{0});
    const std::size_t count = buffer.m_key_count;
    le::put8(block, ndx::kCountAt, buffer.m_key_count);
    const std::size_t entry_size = ndx::entry_size(format.m_key_size);
    const std::size_t key_bytes = format.m_key_size - 2u;
    std::size_t used = ndx::kEntriesAt;
    // The second condition stops before an entry that would cross the end of the block.
    for (std::size_t i = 0; i < count && used + entry_size <= ndx::kBlockSize; ++i) {
        const KeyEntry* entry = buffer.m_entries[i];
        le::put16(block, used + ndx::kChildAt, entry->m_child);
        le::put16(block, used + ndx::kRecnoAt, entry->m_recno);
        std::uint8_t* key = block.data() + used + ndx::kKeyAt;
        if (format.m_numeric) {
            std::uint8_t area[ndx::kKeyWorkArea];
            numeric_key_encode(key_number(*entry), area);
            // The key is encoded into a separate area and only its L - 2 bytes are taken over, so
            // the encoder cannot write into the next entry.
            std::memcpy(key, area, key_bytes);
        } else {
            std::memcpy(key, entry->m_key, std::min<std::size_t>(key_bytes, entry->m_key_bytes));
        }
        used += entry_size;
    }
    // The trailing child wherever decode_node looks for one.
    if ((count == 0 || buffer.m_entries[0]->m_child != 0) &&
        used + ndx::kTrailingSize <= ndx::kBlockSize) {
        le::put16(block, used, buffer.m_entries[count]->m_child);
        used += ndx::kTrailingSize;
    }
    // With L = 10 and three keys a leaf gives 1 + 3 x 12 = 37 and an inner node 39; write_node
    // uses this to decide how much to write.
    return used;
}

} // namespace dbase
