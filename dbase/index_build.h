// Writing an index file in bulk from the keys of every record, as dBASE II
// lays one out: header byte 7 the entry size E = L + 2, K = floor(509 / E),
// the root of a one-block index at node 1, next free the number of blocks in
// use and the file exactly that many blocks long; leaves first, left to
// right, then each level above, so the root is the last block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace dbase {

// The keys of an index to be, one per record: keyBytes (L - 2) bytes each.
struct IndexKeys {
    std::size_t keyBytes = 0;
    bool numeric = false;            // packed decimal, ordered by value; else text by unsigned byte
    std::vector<std::uint8_t> bytes; // the keys one after another
    std::vector<std::uint16_t> recnos; // recnos[i] is the record of key i

    void add(std::span<const std::uint8_t> key, std::uint16_t recno);
    std::size_t size() const { return recnos.size(); }
    std::span<const std::uint8_t> key(std::size_t i) const {
        return std::span(bytes).subspan(i * keyBytes, keyBytes);
    }
};

// K for key size L: the most entries for which 1 + K x (L + 2) + 2 <= 512.
std::uint8_t keysPerNode(std::size_t keySize);

// The entries a bulk build puts in each node, leaves and inner nodes alike:
// K less a quarter of K (rounded down), so three quarters or more and at
// least one. An index that dBASE II goes on updating
// gets each new key into a node with room for it; only after a quarter of K
// insertions into the same node does it split.
std::size_t bulkFill(std::size_t keysPerNode);

// The order of the keys in the index: ascending (by value for numbers, by
// unsigned byte for text), equal keys in ascending record order.
std::vector<std::uint32_t> indexOrder(const IndexKeys& keys);

// What the header holds besides the tree.
struct IndexPlan {
    std::size_t keySize = 0;  // L: keyBytes + 2
    std::uint8_t keyType = 0; // 0 text; a number's width
    std::string expression;   // at most 100 bytes
    std::size_t fill = 0;     // entries in each node; 0: bulkFill(K)
};

// The bytes of the index of keys taken in order; nothing when its nodes
// would need more blocks than 16-bit node numbers reach.
std::optional<std::vector<std::uint8_t>> buildIndex(const IndexPlan& plan, const IndexKeys& keys,
                                                    std::span<const std::uint32_t> order);

} // namespace dbase
