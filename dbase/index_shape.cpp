// Visiting every node of the index once.
#include "dbase/index_shape.h"

#include "dbase/index_header.h"
#include "dbase/node_cache.h"

#include <bitset>

namespace dbase {

namespace {

// One level of the way down: the node and the next of its children to visit.
struct Level {
    std::uint16_t node;
    std::uint16_t next;
};

bool problem(IndexShape& shape, IndexShape::Problem what, std::uint16_t node) {
    shape.problem = what;
    shape.node = node;
    return false;
}

} // namespace

bool ndxShape(DatabaseControl* db, IndexShape& shape) {
    shape = IndexShape{};
    const std::uint16_t root = ndxRoot(db);
    if (root == 0) {
        return true;
    }
    std::bitset<65536> reached;
    Level path[DEEPEST_INDEX];
    std::uint32_t depth = 1;
    path[0] = Level{root, 0};
    reached.set(root);
    shape.nodes = 1;
    while (depth > 0) {
        Level& top = path[depth - 1];
        // Fetched again for every child: the cache may have reused the buffer.
        const NodeBuffer* node = db->m_nodes[get_node(db, top.node)];
        if (node->m_entries[0]->m_child == 0) {
            shape.entries += node->m_key_count;
            shape.depth = depth > shape.depth ? depth : shape.depth;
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
            return problem(shape, IndexShape::MISSING_CHILD, top.node);
        }
        if (reached.test(child)) {
            return problem(shape, IndexShape::NODE_TWICE, child);
        }
        if (depth == DEEPEST_INDEX) {
            return problem(shape, IndexShape::TOO_DEEP, child);
        }
        reached.set(child);
        ++shape.nodes;
        path[depth++] = Level{child, 0};
    }
    return true;
}

} // namespace dbase
