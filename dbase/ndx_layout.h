// The dBASE II index file (.NDX) as this library reads it: 512-byte blocks,
// block 0 the header, node n the block at n x 512. Node number 0 is never a
// node; as a child it means none.
//
// Header (block 0):
//
//   OFFSET SIZE DESCRIPTION
//      0     2  not interpreted; never rewritten
//      2     2  root node number
//      4     2  next free node number (kept, written back unchanged)
//      6     1  key size L; a key takes L - 2 bytes in an entry
//      7     1  not interpreted; kept and written back unchanged
//      8     1  K, the most keys a node holds
//      9     1  key type: 0 character; any other value numeric (dBASE II
//               puts the key's width there)
//     10   100  key expression, zero-terminated (bytes after the terminator
//               are leftovers); a leading "-" marks a reverse index
//    110   402  not read; zeroed when the header is written back
//
// Node, with c keys and E = L + 2:
//
//   OFFSET     SIZE   DESCRIPTION
//      0         1    key count c, 0 <= c <= K
//   1 + E x i    2    entry i: child node number, 0 in a leaf
//   3 + E x i    2    entry i: record number
//   5 + E x i  L - 2  entry i: key
//   1 + E x c    2    trailing child; only in an inner node (entry 0 has a
//                     child) and in a node without keys
//
// The bytes after the used part are leftovers. Within a node the entries
// stand in ascending key order; equal keys stand in ascending record number
// order after a bulk build, but in the order they were given in an index
// updated record by record, so nothing may rely on it. In an inner node
// entry i's child leads to the keys after entry i - 1 up to and including
// entry i, whose key and record number repeat the last entry of that
// subtree, and the trailing child to the keys after the last entry.
//
// Character keys are L - 2 bytes of text compared as unsigned bytes. Numeric
// keys are packed decimal, of which the first 6 bytes count: byte 0 holds the
// sign (bit 7) and the decimal exponent e plus 64, bytes 1-5 ten digits
// d1..d10, two to a byte, the earlier in the high half; the value is
// d1.d2...d10 x 10^e, and zero is all bytes zero.
#pragma once

#include "common/record_layout.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace dbase::ndx {

inline constexpr std::size_t BLOCK_SIZE = 512;

namespace header_layout {
inline constexpr layout::RecordField WORD0{0, 2};
inline constexpr layout::RecordField ROOT{2, 2};
inline constexpr layout::RecordField NEXT_FREE{4, 2};
inline constexpr layout::RecordField KEY_SIZE{6, 1};
inline constexpr layout::RecordField BYTE7{7, 1};
inline constexpr layout::RecordField KEYS_PER_NODE{8, 1};
inline constexpr layout::RecordField KEY_TYPE{9, 1};
inline constexpr layout::RecordField EXPRESSION{10, 100};
inline constexpr layout::RecordField UNUSED{110, 402};
inline constexpr std::size_t SIZE = BLOCK_SIZE;

static_assert(layout::fieldsTileRecord({WORD0, ROOT, NEXT_FREE, KEY_SIZE, BYTE7, KEYS_PER_NODE,
                                        KEY_TYPE, EXPRESSION, UNUSED},
                                       SIZE));

// The key expression a header holds: its bytes up to the terminator, or the
// whole field when it has none. header holds at least the expression field.
inline std::string expressionOf(std::span<const std::uint8_t> header) {
    const auto field = header.subspan(EXPRESSION.offset, EXPRESSION.size);
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    return std::string(field.begin(), end);
}
} // namespace header_layout

// A node: the count, then the entries from ENTRIES on.
namespace node_layout {
inline constexpr layout::RecordField COUNT{0, 1};
inline constexpr std::size_t ENTRIES = 1;

static_assert(layout::fieldsTileRecord({COUNT}, ENTRIES));
} // namespace node_layout

// An entry: child and record number, then the key from KEY on, which fills
// the rest of its L + 2 bytes. The trailing child is a word of its own.
namespace entry_layout {
inline constexpr layout::RecordField CHILD{0, 2};
inline constexpr layout::RecordField RECNO{2, 2};
inline constexpr std::size_t KEY = 4;

static_assert(layout::fieldsTileRecord({CHILD, RECNO}, KEY));
} // namespace entry_layout

inline constexpr std::size_t TRAILING_CHILD_SIZE = 2;

constexpr std::size_t entrySize(std::size_t keySize) {
    return keySize + 2;
}

// Whether a node of K keys of size L fits its block with the trailing child.
constexpr bool nodeFitsBlock(std::size_t keySize, std::size_t keysPerNode) {
    return node_layout::ENTRIES + keysPerNode * entrySize(keySize) + TRAILING_CHILD_SIZE <=
           BLOCK_SIZE;
}

// Numeric keys: the bytes decoded, the in-memory key (a double), and the
// work area a key is encoded into.
inline constexpr std::size_t NUMERIC_KEY_DECODED = 6;
inline constexpr std::size_t NUMERIC_KEY_BUFFER = 8;
inline constexpr std::size_t KEY_WORK_AREA = 255;

} // namespace dbase::ndx
