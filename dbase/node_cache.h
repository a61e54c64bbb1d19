// The node cache through which every index node is reached, and how its
// buffers are filled from the index file and written back to it.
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

#include "dbase/database.h"
#include "dbase/node_buffer.h"

#include <cstdint>

namespace dbase {

// The slot whose buffer holds node n. Does not return when the node cannot
// be delivered (node 0, no buffer, a failed write-back or load): the fatal
// "get_node" report with n and m_error.
int get_node(DatabaseControl* db, std::uint16_t n);

// Loads node n into buffer: 1 loaded, 0 failed (m_error 26 or 27).
int load_node(DatabaseControl* db, NodeBuffer* buffer, std::uint16_t n);

// Reads the block of node n, at n x 512, into buffer: 1, or 0 with m_error
// 26 when the file cannot be read there, 27 when the block does not decode
// (a count above K, or a block that ends inside the used part).
int read_node(DatabaseControl* db, NodeBuffer* buffer, std::uint16_t n);

// Positions the index file at node n: 1, or 0 with m_error 26.
int seek_node(DatabaseControl* db, std::uint16_t n);

// Writes buffer back if it holds a modified node: 1 when nothing was to do
// or it was written, 0 on a failure (or a missing buffer).
int flush_node(DatabaseControl* db, NodeBuffer* buffer);

// Writes buffer at the current position and flushes: 1, or 0 (m_error 25
// when the count was written but something after it failed).
int write_node(DatabaseControl* db, NodeBuffer* buffer);

} // namespace dbase
