// Visiting every node of the index once.
#include "dbaux/dbase/index_shape.h"

#include "dbaux/dbase/index_header.h"
#include "dbaux/dbase/node_cache.h"

#include <bitset>

namespace dbase {

namespace {

// One level of the way down: the node and the next of its children to visit.
struct Level {
    std::uint16_t node;
    std::uint16_t next;
};

int problem(IndexShape& shape, IndexShape::Problem what, std::uint16_t node) {
    shape.m_problem = what;
    shape.m_node = node;
    return 0;
}

} // namespace

int ndx_shape(DatabaseControl* db, IndexShape& shape) {
    shape = IndexShape{};
    const std::uint16_t root = ndx_root(db);
    if (root == 0) {
        return 1;
    }
    std::bitset<65536> reached;
    Level path[kDeepestIndex];
    std::uint32_t depth = 1;
    path[0] = Level{root, 0};
    reached.set(root);
    shape.m_nodes = 1;
    while (depth > 0) {
        Level& top = path[depth - 1];
        // Fetched again for every child: the cache may have reused the buffer.
        const NodeBuffer* node = db->m_nodes[get_node(db, top.node)];
        if (node->m_entries[0]->m_child == 0) {
            shape.m_entries += node->m_key_count;
            shape.m_depth = depth > shape.m_depth ? depth : shape.m_depth;
            --depth;
            continue;
        }
        if (top.next > node->m_key_count) {
            --depth; // every child visited, the trailing one last
            continue;
        }
        const std::uint16_t child = node->m_entries[top.next]->m_child;
        ++top.next;
        if (child == 0) {
            return problem(shape, IndexShape::kMissingChild, top.node);
        }
        if (reached.test(child)) {
            return problem(shape, IndexShape::kNodeTwice, child);
        }
        if (depth == kDeepestIndex) {
            return problem(shape, IndexShape::kTooDeep, child);
        }
        reached.set(child);
        ++shape.m_nodes;
        path[depth++] = Level{child, 0};
    }
    return 1;
}

} // namespace dbase
