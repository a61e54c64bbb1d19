/*
 * Builds a whole index file in memory, from the leaves up to the root. Keys are gathered with
 * IndexKeys::add, indexOrder gives their positions in sorted order, and buildIndex takes both, so
 * the positions must come from the same IndexKeys. buildIndex first makes nodes that refer to keys
 * and children by position, and writes bytes once the number of blocks is known. A node's place in
 * that list fixes its block number, which lets child links be written without a second pass.
 */
#include "dbase/index_build.h"

#include "common/le_bytes.h"
#include "dbase/ndx_layout.h"
#include "dbase/numeric_key.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>

namespace dbase {

namespace {

namespace hl = ndx::header_layout;
namespace el = ndx::entry_layout;

// The block count, header included, is stored as next free and has to fit 16 bits: 65535 at most.
constexpr std::size_t MOST_BLOCKS = std::numeric_limits<std::uint16_t>::max();

// A node while the tree is built; children and the last entry refer to
// built nodes and to positions of the keys.
struct BuiltNode {
    std::vector<std::uint32_t> keys;     // the key of each entry
    std::vector<std::uint32_t> children; // inner nodes: one more than keys
    std::uint32_t last = 0;              // the last leaf key of the subtree
};

// Groups of `size` from `count` items; a last group of one is avoided where a
// group of one would make an inner node without entries.
std::vector<std::pair<std::size_t, std::size_t>> groups(std::size_t count, std::size_t size,
                                                        bool avoidSingle) {
    std::vector<std::pair<std::size_t, std::size_t>> out; // first, count
    for (std::size_t at = 0; at < count; at += size) {
        out.emplace_back(at, std::min(size, count - at));
    }
    // Seven children in groups of three would end as 3, 3, 1; the last group takes one from its
    // neighbour, giving 3, 2, 2.
    if (avoidSingle && out.size() > 1 && out.back().second == 1) {
        auto& previous = out[out.size() - 2];
        // A group of two cannot give one up without becoming a single itself, so the leftover
        // joins it.
        if (previous.second >= 3) {
            --previous.second;
            --out.back().first;
            ++out.back().second;
        } else {
            ++previous.second;
            out.pop_back();
        }
    }
    return out;
}

} // namespace

// keyBytes must be set before the first key, as key() finds a key by that stride. A shorter key is
// filled up with zero bytes, a longer one is cut.
void IndexKeys::add(std::span<const std::uint8_t> key, std::uint16_t recno) {
    const std::size_t at = bytes.size();
    bytes.resize(at + keyBytes, 0);
    std::copy_n(key.begin(), std::min(key.size(), keyBytes),
                bytes.begin() + static_cast<std::ptrdiff_t>(at));
    recnos.push_back(recno);
}

// The count of entries is one byte in the node, hence the limit of 255. L = 8 gives 509 / 10 = 50.
std::uint8_t keysPerNode(std::size_t keySize) {
    const std::size_t room = ndx::BLOCK_SIZE - ndx::node_layout::ENTRIES - ndx::TRAILING_CHILD_SIZE;
    return static_cast<std::uint8_t>(std::min<std::size_t>(255, room / ndx::entrySize(keySize)));
}

std::size_t bulkFill(std::size_t keysPerNode) {
    return std::max<std::size_t>(1, keysPerNode - keysPerNode / 4);
}

std::vector<std::uint32_t> indexOrder(const IndexKeys& keys) {
    std::vector<std::uint32_t> order(keys.size());
    std::iota(order.begin(), order.end(), 0u);
    if (keys.numeric) {
        // Decoded once here, so that the sort's many comparisons need no decoding.
        std::vector<double> values(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            numeric_key_decode(values[i], keys.key(i));
        }
        // std::sort does not keep equal items in place; the record number decides between equal
        // keys and so makes the result repeatable.
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            return values[a] != values[b] ? values[a] < values[b] : keys.recnos[a] < keys.recnos[b];
        });
    } else {
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            const auto ka = keys.key(a);
            const auto kb = keys.key(b);
            const int compared = std::memcmp(ka.data(), kb.data(), keys.keyBytes);
            return compared != 0 ? compared < 0 : keys.recnos[a] < keys.recnos[b];
        });
    }
    return order;
}

std::optional<std::vector<std::uint8_t>> buildIndex(const IndexPlan& plan, const IndexKeys& keys,
                                                    std::span<const std::uint32_t> order) {
    const std::uint8_t k = keysPerNode(plan.keySize);
    // A plan's own fill is cut to K, so that a leaf gets no more entries than its block has room
    // for.
    const std::size_t fill = std::min<std::size_t>(k, plan.fill ? plan.fill : bulkFill(k));

    std::vector<BuiltNode> nodes;
    std::vector<std::uint32_t> level;
    for (const auto& [first, count] : groups(order.size(), fill, false)) {
        BuiltNode leaf;
        leaf.keys.assign(order.begin() + static_cast<std::ptrdiff_t>(first),
                         order.begin() + static_cast<std::ptrdiff_t>(first + count));
        leaf.last = leaf.keys.back();
        level.push_back(static_cast<std::uint32_t>(nodes.size()));
        nodes.push_back(std::move(leaf));
    }
    if (nodes.empty()) {
        level.push_back(0);
        nodes.emplace_back(); // the empty root leaf of an index without keys
    }
    // Each pass puts at least two children under a node, so the level shrinks to one root. The
    // loop also stops once there are too many nodes, which the test after it turns into a refusal.
    while (level.size() > 1 && nodes.size() < MOST_BLOCKS) {
        std::vector<std::uint32_t> above;
        for (const auto& [first, count] : groups(level.size(), fill + 1, true)) {
            BuiltNode inner;
            for (std::size_t c = first; c < first + count; ++c) {
                inner.children.push_back(level[c]);
                if (c + 1 < first + count) {
                    inner.keys.push_back(nodes[level[c]].last);
                }
            }
            inner.last = nodes[inner.children.back()].last;
            above.push_back(static_cast<std::uint32_t>(nodes.size()));
            nodes.push_back(std::move(inner));
        }
        level = std::move(above);
    }
    if (nodes.size() + 1 > MOST_BLOCKS) {
        return std::nullopt;
    }

    // Built node i is block i + 1.
    const std::size_t blocks = nodes.size() + 1;
    const std::size_t entry = ndx::entrySize(plan.keySize);
    std::vector<std::uint8_t> file(blocks * ndx::BLOCK_SIZE, 0);
    const std::span<std::uint8_t> header(file.data(), ndx::BLOCK_SIZE);
    le::put16(header, hl::ROOT, static_cast<std::uint16_t>(level.front() + 1));
    le::put16(header, hl::NEXT_FREE, static_cast<std::uint16_t>(blocks));
    le::put8(header, hl::KEY_SIZE, static_cast<std::uint8_t>(plan.keySize));
    le::put8(header, hl::BYTE7, static_cast<std::uint8_t>(entry));
    le::put8(header, hl::KEYS_PER_NODE, k);
    le::put8(header, hl::KEY_TYPE, plan.keyType);
    std::copy_n(plan.expression.begin(), std::min(plan.expression.size(), hl::EXPRESSION.size),
                header.begin() + static_cast<std::ptrdiff_t>(hl::EXPRESSION.offset));

    for (std::size_t n = 0; n < nodes.size(); ++n) {
        const BuiltNode& node = nodes[n];
        const std::span<std::uint8_t> block =
            std::span(file).subspan((n + 1) * ndx::BLOCK_SIZE, ndx::BLOCK_SIZE);
        le::put8(block, ndx::node_layout::COUNT, static_cast<std::uint8_t>(node.keys.size()));
        for (std::size_t i = 0; i < node.keys.size(); ++i) {
            const std::span<std::uint8_t> at =
                block.subspan(ndx::node_layout::ENTRIES + i * entry, entry);
            const std::uint32_t key = node.keys[i];
            // Child 0 is what marks a leaf to a reader: block 0 is the header and cannot be a
            // child.
            le::put16(at, el::CHILD,
                      node.children.empty() ? 0 : static_cast<std::uint16_t>(node.children[i] + 1));
            le::put16(at, el::RECNO, keys.recnos[key]);
            const auto bytes = keys.key(key);
            std::copy(bytes.begin(), bytes.end(), at.begin() + el::KEY);
        }
        // The extra child follows the last entry in use, not the end of the block.
        if (!node.children.empty()) {
            le::put16(block, ndx::node_layout::ENTRIES + node.keys.size() * entry,
                      static_cast<std::uint16_t>(node.children.back() + 1));
        }
    }
    return file;
}

} // namespace dbase
