/*
 * Keeps a growable stack of index levels whose places outlive the levels in them: a push or pop
 * moves m_depth and leaves the place's node copy alone, so a later push at that depth finds it
 * again. Only path_release gives the copies up.
 */
#include "dbaux/dbase/path_stack.h"

#include "dbaux/dbase/database.h"
#include "dbaux/dbase/memory_budget.h"
#include "dbaux/dbase/node_buffer.h"

#include <algorithm>

namespace dbase {

void path_clear(PathStack& path) {
    path.m_depth = 0;
}

PathLevel* path_push(DatabaseControl* db, PathStack& path, std::uint16_t n, std::uint16_t index) {
    if (path_full(path)) {
        const std::uint32_t capacity =
            path.m_capacity == 0 ? kPathFirstCapacity : path.m_capacity * 2;
        // Both refusals come before path is touched, so a failed push leaves the old levels
        // usable. Capacity runs 9, 18, 36.
        if (free_memory() < db->m_mem_reserve) {
            return nullptr;
        }
        auto* levels = static_cast<PathLevel*>(budget_alloc(path_places_bytes(capacity)));
        if (levels == nullptr) {
            return nullptr;
        }
        std::copy_n(path.m_levels, path.m_capacity, levels); // the rest start without copies
        // Pointers from an earlier path_push or path_top dangle from here on; the node copies live
        // on, now reached through the new places.
        budget_free(path.m_levels);
        path.m_levels = levels;
        path.m_capacity = capacity;
    }
    PathLevel& level = path.m_levels[path.m_depth++];
    level.m_node_no = n;
    level.m_index = index;
    return &level;
}

bool path_pop(PathStack& path) {
    if (path_empty(path)) {
        return false;
    }
    --path.m_depth;
    return true;
}

PathLevel* path_top(PathStack& path) {
    return path_empty(path) ? nullptr : &path.m_levels[path.m_depth - 1];
}

bool path_empty(const PathStack& path) {
    return path.m_depth == 0;
}

bool path_full(const PathStack& path) {
    return path.m_depth >= path.m_capacity;
}

bool path_holds(const PathStack& path, std::uint16_t n) {
    for (std::uint32_t level = 0; level < path.m_depth; ++level) {
        if (path.m_levels[level].m_node_no == n) {
            return true;
        }
    }
    return false;
}

void path_release(DatabaseControl* db, PathStack& path) {
    // Runs to m_capacity, not m_depth, because popped or cleared places may still own copies.
    for (std::uint32_t level = 0; level < path.m_capacity; ++level) {
        free_node(db, path.m_levels[level].m_node);
    }
    budget_free(path.m_levels);
    path = PathStack{};
}

} // namespace dbase
