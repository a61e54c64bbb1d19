// The shape of the open index: how deep it goes and how many nodes and leaf
// entries it holds, found by visiting every node once.
#pragma once

#include "dbaux/dbase/database.h"

#include <cstdint>

namespace dbase {

// An index no deeper than this holds every tree that 16-bit node numbers
// allow with two children to an inner node; a deeper one goes round.
constexpr std::uint32_t kDeepestIndex = 64;

struct IndexShape {
    enum Problem : std::uint8_t {
        kSound,        // every node reached once
        kNodeTwice,    // m_node was reached a second time: a cycle or a shared child
        kMissingChild, // an inner node, m_node, has a child 0
        kTooDeep,      // m_node lies deeper than kDeepestIndex
    };
    std::uint32_t m_depth;   // levels, 1 when the root is a leaf; 0 without a root
    std::uint32_t m_nodes;   // nodes reached from the root
    std::uint32_t m_entries; // entries of the leaves
    Problem m_problem;
    std::uint16_t m_node; // the node the problem was found at
};

// Visits every node of the open index from the root, depth first. 1 when
// the tree is sound; 0 with the problem in shape, the counts then covering
// what was visited. A node that cannot be read ends the program with the
// fatal "get_node" report, as every reader of the index does.
int ndx_shape(DatabaseControl* db, IndexShape& shape);

} // namespace dbase
