// The path of a step through the index: for every inner node above the
// current leaf, a copy of the node (the cache may reload its buffer at the
// next get_node) and the child that was taken.
//
// The stack grows as deep as the index goes, drawing its places from the
// memory budget (9 at first, the depth the classic stack had, doubling when
// full); when a place cannot be had the push is refused and the step ends as
// it does when a node copy cannot be had.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dbase {

struct DatabaseControl;
struct NodeBuffer;

struct PathLevel {
    NodeBuffer* m_node;    // a copy, owned by the step that made it
    std::uint16_t m_index; // the entry whose child was taken (c: the trailing one)
};

struct PathStack {
    PathLevel* m_levels; // m_capacity places from the budget, or null
    std::uint32_t m_capacity;
    std::uint32_t m_depth;
};

constexpr std::uint32_t kPathFirstCapacity = 9;

// Forgets every place (the copies are not freed: they belong to the step).
void path_clear(PathStack& path);

// 1 pushed; 0 refused (the stack was full and could not grow).
int path_push(DatabaseControl* db, PathStack& path, NodeBuffer* copy, std::uint16_t index);

// The top place, removed; {null, 0} when the stack is empty.
PathLevel path_pop(PathStack& path);

// The top place, left in place; null when the stack is empty.
PathLevel* path_top(PathStack& path);

bool path_empty(const PathStack& path);

// True when the next push must grow the stack.
bool path_full(const PathStack& path);

// Gives the places back to the budget; the stack is empty afterwards.
void path_release(PathStack& path);

} // namespace dbase
