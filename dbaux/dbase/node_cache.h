// Index nodes in memory and the node cache through which every node is
// reached.
//
// The cache is the 50 slots m_nodes of the control block. At open the index
// header fills slots 0, 1, ... with buffers (as many as wanted and as memory
// allows); the cache then uses slots 0 .. m_bufs_in_use - 1, one fewer than
// were allocated. A hit adds one to the slot's use count; a miss fills the
// first empty slot or else replaces the slot with the smallest count (the
// lowest such slot), whose count starts again at 1. Counts are never aged,
// so the root and the upper nodes, reached on every walk, stay. A buffer
// handed out stays valid only until the next get_node.
#pragma once

#include "dbaux/dbase/database.h"

#include <cstdint>
#include <span>

namespace dbase {

// One entry of a node.
struct KeyEntry {
    std::uint16_t m_child;     // child node number, 0 = none
    std::uint16_t m_recno;     // record number in the data file
    std::uint16_t m_key_bytes; // size of m_key: 8, or L + 1
    unsigned char* m_key;      // numeric: a double; character: the zero-terminated text
};

// One node in memory.
struct NodeBuffer {
    KeyEntry** m_entries;      // m_capacity entries; entry c holds only the trailing child
    std::uint32_t m_use_count; // hand-outs since the node was loaded
    std::uint16_t m_node_no;   // the node held, 0 = none
    std::uint8_t m_modified;   // 1 = must be written back; nothing in the program sets it
    std::uint8_t m_key_count;  // c
    std::uint16_t m_capacity;  // K + 1
};

// The slot whose buffer holds node n. Does not return when the node cannot
// be delivered (node 0, no buffer, a failed write-back or load): the fatal
// "get_node" report with n and m_error.
int get_node(DatabaseControl* db, std::uint16_t n);

// Loads node n into buffer: 1 loaded, 0 failed (m_error 26 or 27).
int load_node(DatabaseControl* db, NodeBuffer* buffer, std::uint16_t n);

// Positions the index file at node n: 1, or 0 with m_error 26.
int seek_node(DatabaseControl* db, std::uint16_t n);

// Reads the node at the current position into buffer: 1, or 0 with m_error
// 27 (a count above K, or a block that ends inside the used part).
int read_node(DatabaseControl* db, NodeBuffer* buffer);

// Writes buffer back if it holds a modified node: 1 when nothing was to do
// or it was written, 0 on a failure (or a missing buffer).
int flush_node(DatabaseControl* db, NodeBuffer* buffer);

// Writes buffer at the current position and flushes: 1, or 0 (m_error 25
// when the count was written but something after it failed).
int write_node(DatabaseControl* db, NodeBuffer* buffer);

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
double key_number(const KeyEntry& entry);

} // namespace dbase
