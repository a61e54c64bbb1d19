// The path from the root to the current entry of the index: for every inner
// node above it, the node number, the child taken and a copy of the node.
//
// The path stays between steps, so that a step moves on from where the last
// one ended: within the leaf it reads nothing, and past the leaf it climbs
// the copies to the next subtree on the right, so that a full scan reads
// every node once. A copy stays with its level for the next node at that
// depth; the node cache may reload its own buffer at the next get_node, the
// copy stays. A level may name its node before it holds the copy (a find
// notes its way down without copying); the step makes the copy when it
// needs it.
//
// The stack grows as deep as the index goes, drawing its places from the
// memory budget: 9 places at first (the path through an index nine levels
// deep, which the default budget is reckoned to hold), twice as many each time
// it is full. When a place cannot be had the push is refused.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dbase {

struct DatabaseControl;
struct NodeBuffer;

struct PathLevel {
    NodeBuffer* node;     // the copy, or null; it holds this level's node when its
                          // m_node_no is nodeNo
    std::uint16_t nodeNo; // the node at this level
    std::uint16_t index;  // the entry whose child was taken (c: the trailing one); at
                          // the top after a find in an inner node, the entry found
};

struct PathStack {
    PathLevel* levels; // capacity places from the budget, or null
    std::uint32_t capacity;
    std::uint32_t depth;
};

constexpr std::uint32_t PATH_FIRST_CAPACITY = 9;

// The budget a stack of `capacity` places takes (copies not counted).
constexpr std::size_t pathPlacesBytes(std::uint32_t capacity) {
    return capacity * sizeof(PathLevel);
}

// Forgets every level; the copies stay for reuse.
void path_clear(PathStack& path);

// Pushes a level naming node n and the entry taken; its copy is the one the
// place kept, if any. The new top, or null when the stack was full and
// could not grow.
PathLevel* path_push(DatabaseControl* db, PathStack& path, std::uint16_t n, std::uint16_t index);

// Removes the top level (its copy stays with the place); false when the
// stack is empty.
bool path_pop(PathStack& path);

// The top level, left in place; null when the stack is empty.
PathLevel* pathTop(PathStack& path);

bool path_empty(const PathStack& path);

// True when the next push must grow the stack.
bool path_full(const PathStack& path);

// Whether node n is at some level of the path.
bool pathHolds(const PathStack& path, std::uint16_t n);

// Gives the copies and the places back to the budget; the stack is empty
// afterwards.
void pathRelease(DatabaseControl* db, PathStack& path);

} // namespace dbase
