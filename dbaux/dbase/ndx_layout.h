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

#include <cstddef>
#include <cstdint>

namespace dbase::ndx {

constexpr std::size_t kBlockSize = 512;

// Header.
constexpr std::size_t kWord0At = 0, kWord0Size = 2;
constexpr std::size_t kRootAt = 2, kRootSize = 2;
constexpr std::size_t kNextFreeAt = 4, kNextFreeSize = 2;
constexpr std::size_t kKeySizeAt = 6, kKeySizeSize = 1;
constexpr std::size_t kByte7At = 7, kByte7Size = 1;
constexpr std::size_t kKeysPerNodeAt = 8, kKeysPerNodeSize = 1;
constexpr std::size_t kKeyTypeAt = 9, kKeyTypeSize = 1;
constexpr std::size_t kExprAt = 10, kExprSize = 100;
constexpr std::size_t kUnusedAt = 110, kUnusedSize = 402;

static_assert(kWord0At + kWord0Size == kRootAt);
static_assert(kRootAt + kRootSize == kNextFreeAt);
static_assert(kNextFreeAt + kNextFreeSize == kKeySizeAt);
static_assert(kKeySizeAt + kKeySizeSize == kByte7At);
static_assert(kByte7At + kByte7Size == kKeysPerNodeAt);
static_assert(kKeysPerNodeAt + kKeysPerNodeSize == kKeyTypeAt);
static_assert(kKeyTypeAt + kKeyTypeSize == kExprAt);
static_assert(kExprAt + kExprSize == kUnusedAt);
static_assert(kUnusedAt + kUnusedSize == kBlockSize);

// Node.
constexpr std::size_t kCountAt = 0, kCountSize = 1;
constexpr std::size_t kEntriesAt = 1;
static_assert(kCountAt + kCountSize == kEntriesAt);

// Within an entry; the key fills the rest of its L + 2 bytes.
constexpr std::size_t kChildAt = 0, kChildSize = 2;
constexpr std::size_t kRecnoAt = 2, kRecnoSize = 2;
constexpr std::size_t kKeyAt = 4;
static_assert(kChildAt + kChildSize == kRecnoAt);
static_assert(kRecnoAt + kRecnoSize == kKeyAt);
constexpr std::size_t kTrailingSize = 2;

constexpr std::size_t entry_size(std::size_t key_size) {
    return key_size + 2;
}

// Whether a node of K keys of size L fits its block with the trailing child.
constexpr bool node_fits_block(std::size_t key_size, std::size_t keys_per_node) {
    return kEntriesAt + keys_per_node * entry_size(key_size) + kTrailingSize <= kBlockSize;
}

// Numeric keys: the bytes decoded, the in-memory key (a double), and the
// work area a key is encoded into.
constexpr std::size_t kNumericKeyDecoded = 6;
constexpr std::size_t kNumericKeyBuffer = 8;
constexpr std::size_t kKeyWorkArea = 255;

} // namespace dbase::ndx
