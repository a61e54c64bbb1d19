#include "dbaux/dbase/path_stack.h"

#include "dbaux/dbase/database.h"
#include "dbaux/dbase/memory_budget.h"

#include <algorithm>

namespace dbase {

void path_clear(PathStack& path) {
    path.m_depth = 0;
}

int path_push(DatabaseControl* db, PathStack& path, NodeBuffer* copy, std::uint16_t index) {
    if (path_full(path)) {
        const std::uint32_t capacity =
            path.m_capacity == 0 ? kPathFirstCapacity : path.m_capacity * 2;
        if (free_memory() < db->m_mem_reserve) {
            return 0;
        }
        auto* levels = static_cast<PathLevel*>(budget_alloc(capacity * sizeof(PathLevel)));
        if (levels == nullptr) {
            return 0;
        }
        std::copy_n(path.m_levels, path.m_depth, levels);
        budget_free(path.m_levels);
        path.m_levels = levels;
        path.m_capacity = capacity;
    }
    path.m_levels[path.m_depth++] = PathLevel{copy, index};
    return 1;
}

PathLevel path_pop(PathStack& path) {
    if (path_empty(path)) {
        return PathLevel{nullptr, 0};
    }
    return path.m_levels[--path.m_depth];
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

void path_release(PathStack& path) {
    budget_free(path.m_levels);
    path = PathStack{};
}

} // namespace dbase
