// The shape of the open index: how deep it goes and how many nodes and leaf
// entries it holds, found by visiting every node once.
#pragma once

#include "dbase/database.h"

#include <cstdint>

namespace dbase {

// An index no deeper than this holds every tree that 16-bit node numbers
// allow with two children to an inner node; a deeper one goes round.
constexpr std::uint32_t DEEPEST_INDEX = 64;

struct IndexShape {
    enum Problem : std::uint8_t {
        SOUND,         // every node reached once
        NODE_TWICE,    // node was reached a second time: a cycle or a shared child
        MISSING_CHILD, // an inner node, node, has a child 0
        TOO_DEEP,      // node lies deeper than DEEPEST_INDEX
    };
    std::uint32_t depth;   // levels, 1 when the root is a leaf; 0 without a root
    std::uint32_t nodes;   // nodes reached from the root
    std::uint32_t entries; // entries of the leaves
    Problem problem;
    std::uint16_t node; // the node the problem was found at
};

// Visits every node of the open index from the root, depth first. True when
// the tree is sound; false with the problem in shape, the counts then
// covering what was visited. A node that cannot be read ends the program with the
// fatal "get_node" report, as every reader of the index does.
bool ndxShape(DatabaseControl* db, IndexShape& shape);

} // namespace dbase
