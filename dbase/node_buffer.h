// Index nodes in memory: an entry, a node of entries, their sizes, and how
// they are made, copied and released from the memory budget. The buffers of
// the node cache and the path copies of a step are such nodes.
#pragma once

#include "dbase/database.h"
#include "dbase/ndx_layout.h"

#include <cstddef>
#include <cstdint>

namespace dbase {

// One entry of a node.
struct KeyEntry {
    std::uint16_t m_child;  // child node number, 0 = none
    std::uint16_t m_recno;  // record number in the data file
    std::uint16_t keyBytes; // size of m_key: 8, or L + 1
    unsigned char* m_key;   // numeric: a double; character: the zero-terminated text
};

// One node in memory.
struct NodeBuffer {
    KeyEntry** m_entries;      // capacity entries; entry c holds only the trailing child
    std::uint32_t m_use_count; // hand-outs since the node was loaded
    std::uint16_t m_node_no;   // the node held, 0 = none
    std::uint8_t m_modified;   // 1 = must be written back; nothing in the program sets it
    std::uint8_t m_key_count;  // c
    std::uint16_t capacity;    // K + 1
};

// ---- Sizes: the one reckoning of what entries and nodes take --------------

// The key buffer of an entry: a double for a numeric index, L + 1 bytes (the
// text and its terminator) for a character index.
constexpr std::size_t keyBufferBytes(std::size_t keySize, bool numeric) {
    return numeric ? ndx::NUMERIC_KEY_BUFFER : keySize + 1;
}

// What one entry and its key take from the budget.
constexpr std::size_t entryBytes(std::size_t keySize, bool numeric) {
    return sizeof(KeyEntry) + keyBufferBytes(keySize, numeric);
}

// What one node takes: one block of the frame, the K + 1 entry references,
// the entries and their keys.
constexpr std::size_t nodeBytes(std::size_t keySize, std::size_t keysPerNode, bool numeric) {
    return sizeof(NodeBuffer) + (keysPerNode + 1) * sizeof(KeyEntry*) +
           (keysPerNode + 1) * entryBytes(keySize, numeric);
}

// ---- Making and copying ----------------------------------------------------

// A zero-filled entry with its key buffer, or null when less than
// m_mem_reserve is free or the budget is spent.
KeyEntry* alloc_entry(DatabaseControl* db);
void free_entry(DatabaseControl* db, KeyEntry* entry);

// A zero-filled node with its K + 1 entries, or null as alloc_entry.
NodeBuffer* alloc_node(DatabaseControl* db);
void free_node(DatabaseControl* db, NodeBuffer* buffer);

// Copies key, child and record number.
void copy_entry(DatabaseControl* db, KeyEntry* to, const KeyEntry* from);

// Copies a whole node (its c entries, the trailing child and the counters).
void copy_node(DatabaseControl* db, NodeBuffer* to, const NodeBuffer* from);

// The number that an entry's key holds (numeric index).
double keyNumber(const KeyEntry& entry);

} // namespace dbase
