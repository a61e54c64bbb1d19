// Index nodes: allocation, copying, reading and writing, and the cache.
#include "dbaux/dbase/node_cache.h"

#include "common/le_bytes.h"
#include "dbaux/dbase/db_file.h"
#include "dbaux/dbase/index_header.h"
#include "dbaux/dbase/memory_budget.h"
#include "dbaux/dbase/ndx_layout.h"
#include "dbaux/dbase/numeric_key.h"

#include <algorithm>
#include <cstring>

namespace dbase {

namespace {

bool is_numeric(const DatabaseControl* db) {
    return db->m_index_hdr->m_key_numeric != 0;
}

// The key is shorter on disk than in memory: with L = 12 an entry stores 10 key bytes, while
// key_buffer_size gives the buffer 13.
std::size_t key_bytes_in_node(const DatabaseControl* db) {
    return db->m_index_hdr->m_key_size - 2u;
}

// get_node has no failure value to return, so every path on which it cannot deliver a node ends
// here. The report carries m_error as seek_node, read_node or write_node left it.
[[noreturn]] void cannot_find(DatabaseControl* db, std::uint16_t n) {
    fatal_error("get_node: couldn't find node: %u, p->m_error=%u ", unsigned{n},
                unsigned{db->m_error});
}

} // namespace

// ---- Allocation -----------------------------------------------------------

std::size_t key_buffer_size(const DatabaseControl* db) {
    // A numeric key is held decoded as a double. A character key of L - 2 bytes gets L + 1, so at
    // least one zero byte follows the text: for L = 12, 10 bytes of text and 3 zeros.
    return is_numeric(db) ? ndx::kNumericKeyBuffer : db->m_index_hdr->m_key_size + 1u;
}

KeyEntry* alloc_entry(DatabaseControl* db) {
    // The reserve is tested before anything is taken, so a refusal here leaves the budget
    // untouched.
    if (free_memory() < db->m_mem_reserve) {
        return nullptr;
    }
    KeyEntry* entry = budget_new<KeyEntry>();
    if (entry == nullptr) {
        return nullptr;
    }
    const std::size_t key_bytes = key_buffer_size(db);
    entry->m_key = static_cast<unsigned char*>(budget_alloc(key_bytes));
    if (entry->m_key == nullptr) {
        // The entry is given back when its key cannot be had, so a null result never leaves half
        // an entry charged to the budget.
        budget_free(entry);
        return nullptr;
    }
    entry->m_key_bytes = static_cast<std::uint16_t>(key_bytes);
    return entry;
}

void free_entry(DatabaseControl*, KeyEntry* entry) {
    if (entry == nullptr) {
        return;
    }
    budget_free(entry->m_key);
    budget_free(entry);
}

// A node is one block: the frame, the K + 1 entry references, the entries
// and their keys. It is charged what those pieces are, and it is refused
// exactly when taking them one after another would be: the frame and every
// entry only while m_mem_reserve is free, so the tightest point is the last
// entry. One block makes the copies of a step cheap.
NodeBuffer* alloc_node(DatabaseControl* db) {
    static_assert(sizeof(NodeBuffer) % alignof(KeyEntry*) == 0);
    static_assert(alignof(KeyEntry) <= alignof(KeyEntry*) &&
                  sizeof(KeyEntry) % alignof(KeyEntry) == 0);
    // One entry more than K, because a full node still needs a place for its trailing child: K = 3
    // gives entries 0 to 3, and entry 3 then holds only a child.
    const std::size_t capacity = db->m_index_hdr->m_keys_per_node + 1u;
    const std::size_t key_bytes = key_buffer_size(db);
    const std::size_t refs = capacity * sizeof(KeyEntry*);
    const std::size_t entry = sizeof(KeyEntry) + key_bytes;
    const std::size_t total = sizeof(NodeBuffer) + refs + capacity * entry;
    const std::size_t before_last = total - entry;
    if (free_memory() < db->m_mem_reserve + before_last) {
        return nullptr;
    }
    auto* block = static_cast<unsigned char*>(budget_alloc(total));
    if (block == nullptr) {
        return nullptr;
    }
    auto* buffer = new (block) NodeBuffer();
    // The block is laid out as frame, references, entries, keys. The static_asserts above keep
    // each part aligned when the parts follow each other directly; the keys are plain bytes and
    // can come last without padding.
    buffer->m_entries = reinterpret_cast<KeyEntry**>(block + sizeof(NodeBuffer));
    buffer->m_capacity = static_cast<std::uint16_t>(capacity);
    unsigned char* entries = block + sizeof(NodeBuffer) + refs;
    unsigned char* keys = entries + capacity * sizeof(KeyEntry);
    for (std::size_t i = 0; i < capacity; ++i) {
        KeyEntry* made = new (entries + i * sizeof(KeyEntry)) KeyEntry();
        made->m_key = keys + i * key_bytes;
        made->m_key_bytes = static_cast<std::uint16_t>(key_bytes);
        buffer->m_entries[i] = made;
    }
    return buffer;
}

void free_node(DatabaseControl*, NodeBuffer* buffer) {
    // One release covers the frame, the references, the entries and the keys, as they share a
    // block. An entry of a node must therefore never go to free_entry, which would release
    // addresses inside that block.
    budget_free(buffer);
}

// ---- Copies ---------------------------------------------------------------

void copy_entry(DatabaseControl*, KeyEntry* to, const KeyEntry* from) {
    if (to == from) {
        return;
    }
    // The smaller of the two sizes bounds the copy, so it neither reads past the source key nor
    // writes past the target key.
    std::memcpy(to->m_key, from->m_key, std::min(to->m_key_bytes, from->m_key_bytes));
    to->m_child = from->m_child;
    to->m_recno = from->m_recno;
}

void copy_node(DatabaseControl* db, NodeBuffer* to, const NodeBuffer* from) {
    if (to == from) {
        return;
    }
    // read_node keeps the count within K, so both hold entry c.
    const std::size_t count = std::min<std::size_t>(from->m_key_count, to->m_capacity - 1u);
    for (std::size_t i = 0; i < count; ++i) {
        copy_entry(db, to->m_entries[i], from->m_entries[i]);
    }
    // The copy takes over the node's identity, including the modified flag, so flush_node would
    // treat it just as it treats the original.
    to->m_node_no = from->m_node_no;
    to->m_modified = from->m_modified;
    to->m_use_count = from->m_use_count;
    to->m_key_count = static_cast<std::uint8_t>(count);
    // Entry c carries no key or record number of its own, so only its child is copied.
    to->m_entries[count]->m_child = from->m_entries[count]->m_child;
}

double key_number(const KeyEntry& entry) {
    double number = 0.0;
    std::memcpy(&number, entry.m_key, sizeof number);
    return number;
}

// ---- Reading and writing --------------------------------------------------

int seek_node(DatabaseControl* db, std::uint16_t n) {
    const std::int64_t offset = std::int64_t{n} * static_cast<std::int64_t>(ndx::kBlockSize);
    // The position is asked back after the seek, so a file that reports success but stands
    // elsewhere also counts as a failure. Node 3, for example, must end at 1536.
    if (!db->m_index_file->seek(offset, DbFile::kFromStart) || db->m_index_file->tell() != offset) {
        db->m_error = kErrNodePosition;
        return 0;
    }
    return 1;
}

// The number of bytes actually read sets the size of block, and each access is checked against it.
// A short last block is accepted if its used part is complete: with L = 12 a leaf of 3 keys needs
// 1 + 3 x 14 = 43 bytes, an inner node 45.
int read_node(DatabaseControl* db, NodeBuffer* buffer) {
    std::uint8_t bytes[ndx::kBlockSize];
    const std::span<const std::uint8_t> block(bytes, db->m_index_file->read(bytes, sizeof bytes));
    const std::size_t entry_size = ndx::entry_size(db->m_index_hdr->m_key_size);
    const std::size_t key_bytes = key_bytes_in_node(db);
    const auto fail = [db] {
        db->m_error = kErrNodeRead;
        return 0;
    };

    if (block.size() < ndx::kCountAt + ndx::kCountSize) {
        return fail();
    }
    const std::size_t count = le::get8(block, ndx::kCountAt);
    buffer->m_entries[0]->m_child = 0;
    // The count comes from the file and indexes m_entries below, so it is held against K and
    // against the buffer, which must also have room for entry c.
    if (count > db->m_index_hdr->m_keys_per_node || count + 1 > buffer->m_capacity) {
        return fail();
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = ndx::kEntriesAt + i * entry_size;
        if (block.size() < at + entry_size) {
            return fail(); // the block ends inside the used part
        }
        KeyEntry* entry = buffer->m_entries[i];
        entry->m_child = le::get16(block, at + ndx::kChildAt);
        entry->m_recno = le::get16(block, at + ndx::kRecnoAt);
        const std::uint8_t* key = block.data() + at + ndx::kKeyAt;
        if (is_numeric(db)) {
            double number = 0.0;
            numeric_key_decode(number, std::span<const std::uint8_t>(key, key_bytes));
            std::memcpy(entry->m_key, &number, sizeof number);
        } else {
            // Clearing the whole buffer first supplies the terminating zero, since the bytes
            // copied next are fewer than the buffer holds.
            std::memset(entry->m_key, 0, entry->m_key_bytes);
            std::memcpy(entry->m_key, key, key_bytes);
        }
    }
    KeyEntry* trailing = buffer->m_entries[count];
    if (count == 0 || buffer->m_entries[0]->m_child != 0) {
        const std::size_t at = ndx::kEntriesAt + count * entry_size;
        if (block.size() < at + ndx::kTrailingSize) {
            return fail();
        }
        trailing->m_child = le::get16(block, at);
    } else {
        // Buffers are reused, so entry c may still hold a child from an earlier node; a leaf must
        // show none.
        trailing->m_child = 0;
    }
    // Set only once everything was read. After a failure the old count stands beside entries that
    // may already be overwritten, so the contents must not be used.
    buffer->m_key_count = static_cast<std::uint8_t>(count);
    return 1;
}

// Writes at the current position, so seek_node must come first. Only the used part goes out; bytes
// after it in the file's block stay as they were.
int write_node(DatabaseControl* db, NodeBuffer* buffer) {
    DbFile* file = db->m_index_file;
    const std::size_t count = buffer->m_key_count;
    const std::uint8_t count_byte = buffer->m_key_count;
    if (file->write(&count_byte, 1) != 1) {
        return 0;
    }
    const std::size_t entry_size = ndx::entry_size(db->m_index_hdr->m_key_size);
    const std::size_t key_bytes = key_bytes_in_node(db);
    std::uint8_t bytes[ndx::kBlockSize] = {};
    const std::span<std::uint8_t> block(bytes);
    // Offsets count from the start of the block, so entries begin at 1. Byte 0 of the array stays
    // unused because the count has already been written by itself.
    std::size_t used = ndx::kEntriesAt;
    for (std::size_t i = 0; i < count && used + entry_size <= ndx::kBlockSize; ++i) {
        const KeyEntry* entry = buffer->m_entries[i];
        le::put16(block, used + ndx::kChildAt, entry->m_child);
        le::put16(block, used + ndx::kRecnoAt, entry->m_recno);
        if (is_numeric(db)) {
            std::uint8_t area[ndx::kKeyWorkArea];
            numeric_key_encode(key_number(*entry), area);
            std::memcpy(bytes + used + ndx::kKeyAt, area, key_bytes);
        } else {
            std::memcpy(bytes + used + ndx::kKeyAt, entry->m_key,
                        std::min<std::size_t>(key_bytes, entry->m_key_bytes));
        }
        used += entry_size;
    }
    // The trailing child wherever read_node looks for one.
    if ((count == 0 || buffer->m_entries[0]->m_child != 0) &&
        used + ndx::kTrailingSize <= ndx::kBlockSize) {
        le::put16(block, used, buffer->m_entries[count]->m_child);
        used += ndx::kTrailingSize;
    }
    // The count byte is already in the file and is left out here: a leaf of 3 keys with L = 12
    // ends at used = 43 and writes 42 more bytes.
    const std::size_t rest = used - ndx::kEntriesAt;
    if (file->write(bytes + ndx::kEntriesAt, rest) != rest || !file->flush()) {
        db->m_error = kErrNodeWrite;
        return 0;
    }
    return 1;
}

int load_node(DatabaseControl* db, NodeBuffer* buffer, std::uint16_t n) {
    buffer->m_node_no = n;
    if (!seek_node(db, n) || !read_node(db, buffer)) {
        return 0;
    }
    // A node fresh from the file has nothing to write back. The use count is left to get_node.
    buffer->m_modified = 0;
    return 1;
}

int flush_node(DatabaseControl* db, NodeBuffer* buffer) {
    if (buffer == nullptr) {
        return 0;
    }
    // An empty or unchanged buffer counts as success, so get_node can call this for any victim.
    // The flag is not cleared here; load_node does that when the buffer is filled again.
    if (buffer->m_node_no == 0 || !buffer->m_modified) {
        return 1;
    }
    return seek_node(db, buffer->m_node_no) && write_node(db, buffer) ? 1 : 0;
}

// ---- The cache ------------------------------------------------------------

int get_node(DatabaseControl* db, std::uint16_t n) {
    // Number 0 marks an empty slot, so the search below would take such a slot for a hit.
    if (n == 0) {
        cannot_find(db, n);
    }
    const int in_use = db->m_index_hdr->m_bufs_in_use;
    for (int slot = 0; slot < in_use; ++slot) {
        if (db->m_nodes[slot]->m_node_no == n) {
            ++db->m_nodes[slot]->m_use_count;
            return slot;
        }
    }
    // Empty slots are considered only after all slots were searched for n; otherwise a node held
    // in a later slot could be loaded a second time.
    for (int slot = 0; slot < in_use; ++slot) {
        if (db->m_nodes[slot]->m_node_no == 0) {
            if (!load_node(db, db->m_nodes[slot], n)) {
                cannot_find(db, n);
            }
            ++db->m_nodes[slot]->m_use_count;
            return slot;
        }
    }
    // Replacement: the least used slot, the lowest of equals. With a single
    // buffer (none in use) slot 0 serves every request this way.
    if (db->m_nodes[0] == nullptr) {
        cannot_find(db, n);
    }
    int victim = 0;
    for (int slot = 1; slot < in_use; ++slot) {
        // The strict comparison keeps the lowest of equal slots: counts 5, 2, 2 give slot 1.
        if (db->m_nodes[slot]->m_use_count < db->m_nodes[victim]->m_use_count) {
            victim = slot;
        }
    }
    NodeBuffer* buffer = db->m_nodes[victim];
    // The old node must be written before load_node replaces m_node_no, which tells flush_node
    // where it belongs.
    if (!flush_node(db, buffer)) {
        cannot_find(db, n);
    }
    // The count restarts so that the new node does not inherit the hand-outs of the one it
    // replaces.
    buffer->m_use_count = 1;
    if (!load_node(db, buffer, n)) {
        cannot_find(db, n);
    }
    return victim;
}

} // namespace dbase
