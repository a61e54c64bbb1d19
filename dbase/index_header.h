// The index header in memory, with the current position in the index, and
// the operations that read it at open, write it back at close and release
// the index structures.
#pragma once

#include "dbase/database.h"
#include "dbase/ndx_layout.h"
#include "dbase/path_stack.h"

#include <cstddef>
#include <cstdint>

namespace dbase {

struct KeyEntry;

constexpr std::size_t KEY_EXPR_SLOT = 256;

struct IndexHeader {
    std::uint16_t m_root;           // root node number; 0 for an empty index
    std::uint16_t m_next_free;      // as read, written back unchanged
    std::int16_t m_bufs_in_use;     // cache slots in use: one fewer than allocated
    std::uint8_t m_key_size;        // L
    std::uint8_t m_hdr_byte7;       // as read, written back unchanged
    std::uint8_t m_keys_per_node;   // K
    std::uint8_t m_key_numeric;     // 0: character keys; other: numeric keys
    char m_key_expr[KEY_EXPR_SLOT]; // the 100 bytes as read, upper-cased up to the terminator
    KeyEntry* m_current;            // the current position; record number 0 before the first step

    // Where the current entry stands in the tree, kept between steps
    // (index_search.h); a damaged index cannot make it point outside a node.
    PathStack path;         // the inner levels above the current entry
    PathStack wayDown;      // the levels a find passes; its path when it matches
    std::uint16_t leaf;     // the leaf of the current entry; 0 when the current entry is
                            // the path's top one (found in an inner node) or none follows
    std::uint16_t leafNext; // the entry of leaf that the next step takes
    std::uint8_t pathHeld;  // 1: the path places the current entry; 0: it is lost (no
                            // memory for it) and the next step finds it again
    std::uint16_t placed;   // the record number of the entry the path places; a current
                            // entry set by other means is found again by the next step
    std::uint32_t visits;   // nodes entered since the position was set

    // The header's bytes up to the end of the key expression as the open
    // read them, so that close can tell whether another program changed it.
    std::uint8_t headerAtOpen[ndx::header_layout::UNUSED.offset];
    std::size_t headerAtOpenSize; // bytes of headerAtOpen that the file held
};

// Reads the header of the open index file and builds the node cache. 1
// ready; 0 failed, with nothing allocated. Does not return for a reverse
// index ("Cannot process reverse index file"). Refused: a header cut short
// before the first byte of the expression, a key size below 2, or K keys of
// that size that do not fit a block.
int ndx_read_header(DatabaseControl* db);

// Writes the header back from offset 2 (offsets 110 to 511 become zero) and
// flushes. 1 written, 0 failed.
int ndx_write_header(DatabaseControl* db);

// Releases the cache buffers, the current entry and the path with its copies.
void ndxRelease(DatabaseControl* db);

// The open threshold of the cache: another buffer is allocated at open only
// while at least this much is free (the memory budget's default is checked
// against it too).
constexpr std::size_t cacheThreshold(std::size_t keySize, std::size_t keysPerNode,
                                     std::size_t reserve) {
    return 11 * ((keySize + 8) * keysPerNode + 10) + reserve;
}

} // namespace dbase
