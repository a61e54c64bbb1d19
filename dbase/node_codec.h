// The bytes of an index node block and the node in memory: decoding what a
// file holds (untrusted: any count, any child, a block cut short) and
// encoding a node back in the same layout (ndx_layout.h).
#pragma once

#include "dbase/ndx_layout.h"
#include "dbase/node_buffer.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace dbase {

struct IndexHeader;

// What the index header fixes about every node.
struct NodeFormat {
    std::uint8_t keySize;     // L: an entry takes L + 2 bytes, its key L - 2
    std::uint8_t keysPerNode; // K
    bool numeric;             // packed-decimal keys, held as doubles
};

NodeFormat nodeFormat(const IndexHeader& header);

// Decodes a block (the bytes that arrived, at most one block) into buffer:
// the count, entries 0 .. c - 1 and the trailing child, which only an inner
// node (entry 0 has a child) and a node without keys carry; a leaf's is 0.
// False when the count exceeds K or the buffer, or when the bytes end inside
// the used part; the buffer then holds no usable node.
bool decodeNode(const NodeFormat& format, std::span<const std::uint8_t> block, NodeBuffer& buffer);

// Encodes buffer into block (zero-filled first) in the layout decodeNode
// reads; the number of bytes used, the count byte included.
std::size_t encodeNode(const NodeFormat& format, const NodeBuffer& buffer,
                       std::span<std::uint8_t, ndx::BLOCK_SIZE> block);

} // namespace dbase
