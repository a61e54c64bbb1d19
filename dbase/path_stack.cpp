/*
 * Keeps a growable stack of levels in which each place owns a node copy that outlives its level.
 * Clearing and popping only lower the depth, and a later push finds the old copy still in its
 * place. Copies are freed only when the whole stack is released.
 */
#include "dbase/path_stack.h"

#include "dbase/database.h"
#include "dbase/memory_budget.h"
#include "dbase/node_buffer.h"

#include <algorithm>

namespace dbase {

void path_clear(PathStack& path) {
    path.depth = 0;
}

PathLevel* path_push(DatabaseControl* db, PathStack& path, std::uint16_t n, std::uint16_t index) {
    if (path_full(path)) {
        const std::uint32_t capacity = path.capacity == 0 ? PATH_FIRST_CAPACITY : path.capacity * 2;
        if (free_memory() < db->m_mem_reserve) {
            return nullptr;
        }
        // The path is changed only once the new places are there, so a refused push leaves it
        // whole. Growing moves the places, and pointers to levels from earlier calls are then
        // invalid.
        auto* levels = static_cast<PathLevel*>(budgetAlloc(pathPlacesBytes(capacity)));
        if (levels == nullptr) {
            return nullptr;
        }
        std::copy_n(path.levels, path.capacity, levels); // the rest start without copies
        budgetFree(path.levels);
        path.levels = levels;
        path.capacity = capacity;
    }
    PathLevel& level = path.levels[path.depth++];
    level.nodeNo = n;
    level.index = index;
    return &level;
}

bool path_pop(PathStack& path) {
    if (path_empty(path)) {
        return false;
    }
    --path.depth;
    return true;
}

PathLevel* pathTop(PathStack& path) {
    return path_empty(path) ? nullptr : &path.levels[path.depth - 1];
}

bool path_empty(const PathStack& path) {
    return path.depth == 0;
}

bool path_full(const PathStack& path) {
    return path.depth >= path.capacity;
}

bool pathHolds(const PathStack& path, std::uint16_t n) {
    for (std::uint32_t level = 0; level < path.depth; ++level) {
        if (path.levels[level].nodeNo == n) {
            return true;
        }
    }
    return false;
}

void pathRelease(DatabaseControl* db, PathStack& path) {
    // Runs to capacity, not depth, because popped places still own copies.
    for (std::uint32_t level = 0; level < path.capacity; ++level) {
        free_node(db, path.levels[level].node);
    }
    budgetFree(path.levels);
    path = PathStack{};
}

} // namespace dbase
