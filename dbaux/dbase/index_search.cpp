// Stepping in the order of the nodes and finding a key by its beginning.
#include "dbaux/dbase/index_search.h"

#include "dbaux/dbase/index_header.h"
#include "dbaux/dbase/node_cache.h"
#include "dbaux/dbase/path_stack.h"

#include <cstring>

namespace dbase {

namespace {

// No index of 16-bit node numbers has more nodes; a walk that enters more
// is going round in a damaged index.
constexpr std::uint32_t kMostNodes = 65535;

bool index_open(const DatabaseControl* db) {
    return db != nullptr && db->m_use_index && db->m_index_file != nullptr &&
           db->m_index_hdr != nullptr && db->m_index_hdr->m_current != nullptr;
}

[[noreturn]] void damaged_at(DatabaseControl* db, std::uint16_t n) {
    db->m_error = kErrNodeRead;
    fatal_error("get_node: couldn't find node: %u, p->m_error=%u ", unsigned{n},
                unsigned{db->m_error});
}

// The nodes one find fetches, counted so that no damage can keep it going.
class Walk {
  public:
    explicit Walk(DatabaseControl* db) : db_(db) {}

    const NodeBuffer* fetch(std::uint16_t n) {
        if (++visits_ > kMostNodes) {
            damaged_at(db_, n);
        }
        return db_->m_nodes[get_node(db_, n)];
    }

  private:
    DatabaseControl* db_;
    std::uint32_t visits_ = 0;
};

bool is_inner(const NodeBuffer* node) {
    return node->m_entries[0]->m_child != 0;
}

std::uint16_t child_of(const NodeBuffer* node, std::uint16_t index) {
    return node->m_entries[index]->m_child;
}

// ---- The place of the current entry ----------------------------------------

// A node that a step or a new place goes into, counted since the place was
// set: going forward from a place enters every node at most once, so more
// than an index can have means a damaged index (a child shared by two
// parents, say).
const NodeBuffer* enter(DatabaseControl* db, std::uint16_t n) {
    if (++db->m_index_hdr->m_visits > kMostNodes) {
        damaged_at(db, n);
    }
    return db->m_nodes[get_node(db, n)];
}

// Starts a new place: no levels yet, no leaf, counted afresh.
void start_place(DatabaseControl* db) {
    IndexHeader* header = db->m_index_hdr;
    path_clear(header->m_path);
    header->m_leaf = 0;
    header->m_leaf_next = 0;
    header->m_visits = 0;
    header->m_path_held = 1;
}

// Gives the place up when memory for it is short: the current entry stays,
// and the next step finds it again. Answers 0, as at the end of the index.
std::uint16_t lose_place(DatabaseControl* db) {
    IndexHeader* header = db->m_index_hdr;
    path_clear(header->m_path);
    header->m_leaf = 0;
    header->m_path_held = 0;
    return 0;
}

// Makes the level hold a copy of node (a cache buffer of the level's node);
// false when memory for it is short.
bool keep_copy(DatabaseControl* db, PathLevel& level, const NodeBuffer* node) {
    if (level.m_node == nullptr) {
        level.m_node = alloc_node(db);
        if (level.m_node == nullptr) {
            return false;
        }
    }
    copy_node(db, level.m_node, node);
    return true;
}

// The copy of the level's node, made from the cache when the level does not
// hold it yet; null when memory for it is short.
const NodeBuffer* level_node(DatabaseControl* db, PathLevel& level) {
    if (level.m_node != nullptr && level.m_node->m_node_no == level.m_node_no) {
        return level.m_node;
    }
    const NodeBuffer* cached = db->m_nodes[get_node(db, level.m_node_no)];
    return keep_copy(db, level, cached) ? level.m_node : nullptr;
}

// Every level of the path with its copy; false when memory is short.
bool hold_path(DatabaseControl* db) {
    PathStack& path = db->m_index_hdr->m_path;
    for (std::uint32_t level = 0; level < path.m_depth; ++level) {
        if (level_node(db, path.m_levels[level]) == nullptr) {
            return false;
        }
    }
    return true;
}

// The entry that follows the place in the order of the nodes, which becomes
// the place: the next entry of the leaf, or the first of the next subtree on
// the right. Null at the end of the index (nothing follows, and nothing will)
// or when memory for the path is short (the place is lost). The entry lives
// in a node buffer: it stays valid until the next get_node.
const KeyEntry* next_entry(DatabaseControl* db) {
    IndexHeader* header = db->m_index_hdr;
    PathStack& path = header->m_path;
    if (header->m_leaf != 0) {
        const NodeBuffer* leaf = db->m_nodes[get_node(db, header->m_leaf)];
        if (header->m_leaf_next < leaf->m_key_count) {
            return leaf->m_entries[header->m_leaf_next++];
        }
        header->m_leaf = 0;
    }
    for (;;) {
        // Up to the nearest level with a subtree further right.
        PathLevel* top = path_top(path);
        const NodeBuffer* node = nullptr;
        while (top != nullptr) {
            node = level_node(db, *top);
            if (node == nullptr) {
                lose_place(db);
                return nullptr;
            }
            if (top->m_index < node->m_key_count) {
                break;
            }
            path_pop(path);
            top = path_top(path);
        }
        if (top == nullptr) {
            return nullptr;
        }
        ++top->m_index;
        // Down its leftmost way.
        for (std::uint16_t n = child_of(node, top->m_index);;) {
            if (n != 0 && path_holds(path, n)) {
                damaged_at(db, n);
            }
            const NodeBuffer* child = enter(db, n);
            if (!is_inner(child)) {
                if (child->m_key_count == 0) {
                    break; // an empty leaf: on to the next subtree
                }
                header->m_leaf = n;
                header->m_leaf_next = 1;
                return child->m_entries[0];
            }
            PathLevel* level = path_push(db, path, n, 0);
            if (level == nullptr || !keep_copy(db, *level, child)) {
                lose_place(db);
                return nullptr;
            }
            n = child_of(level->m_node, 0);
        }
    }
}

// Makes entry, where the place now stands, the current one.
std::uint16_t take(DatabaseControl* db, const KeyEntry* entry) {
    IndexHeader* header = db->m_index_hdr;
    copy_entry(db, header->m_current, entry);
    header->m_placed = entry->m_recno;
    return entry->m_recno;
}

std::uint16_t step_on(DatabaseControl* db) {
    const KeyEntry* entry = next_entry(db);
    return entry != nullptr ? take(db, entry) : 0;
}

// Finds the current entry again below node n, by its key and then by its
// record number among the entries with that key, and steps past it: the
// record number of the entry after it, 0 at the end or when memory is short.
// An entry that no leaf holds (a find met it in an inner node) is followed
// by the first entry of a greater key.
std::uint16_t step_from_lost_place(DatabaseControl* db, std::uint16_t n) {
    IndexHeader* header = db->m_index_hdr;
    PathStack& path = header->m_path;
    const KeyEntry* current = header->m_current;
    start_place(db);
    for (;;) {
        if (n != 0 && path_holds(path, n)) {
            damaged_at(db, n);
        }
        const NodeBuffer* node = enter(db, n);
        std::uint16_t i = 0;
        while (i < node->m_key_count && compare_keys(db, node->m_entries[i], current) < 0) {
            ++i;
        }
        if (!is_inner(node)) {
            header->m_leaf = n;
            header->m_leaf_next = i;
            break;
        }
        PathLevel* level = path_push(db, path, n, i);
        if (level == nullptr || !keep_copy(db, *level, node)) {
            return lose_place(db);
        }
        n = child_of(level->m_node, i);
    }
    for (;;) {
        const KeyEntry* entry = next_entry(db);
        if (entry == nullptr) {
            return 0;
        }
        if (compare_keys(db, entry, current) != 0) {
            return take(db, entry);
        }
        if (entry->m_recno == current->m_recno) {
            return step_on(db);
        }
    }
}

// Makes a find's way down the place of the entry it found: the levels it
// passed (the last one the node of the entry when that is an inner node)
// and the leaf of the entry, if it is in one.
void place_after_find(DatabaseControl* db, bool noted, std::uint16_t leaf,
                      std::uint16_t leaf_next) {
    IndexHeader* header = db->m_index_hdr;
    start_place(db);
    const PathStack& way = header->m_way_down;
    for (std::uint32_t level = 0; noted && level < way.m_depth; ++level) {
        const PathLevel& passed = way.m_levels[level];
        noted = path_push(db, header->m_path, passed.m_node_no, passed.m_index) != nullptr;
    }
    if (!noted) {
        lose_place(db);
        return;
    }
    header->m_leaf = leaf;
    header->m_leaf_next = leaf_next;
}

// The key bytes that find may look at: the key buffer, never beyond it.
int compare_prefix(const KeyEntry* entry, const char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char key = i < entry->m_key_bytes ? entry->m_key[i] : 0;
        const auto wanted = static_cast<unsigned char>(text[i]);
        if (key != wanted) {
            return key < wanted ? -1 : 1;
        }
    }
    return 0;
}

} // namespace

int compare_keys(const DatabaseControl* db, const KeyEntry* a, const KeyEntry* b) {
    if (db->m_index_hdr->m_key_numeric) {
        const double x = key_number(*a);
        const double y = key_number(*b);
        return x > y ? 1 : x == y ? 0 : -1;
    }
    const std::size_t bytes = a->m_key_bytes < b->m_key_bytes ? a->m_key_bytes : b->m_key_bytes;
    for (std::size_t i = 0; i < bytes; ++i) {
        const unsigned char x = a->m_key[i];
        const unsigned char y = b->m_key[i];
        if (x != y) {
            return x > y ? 1 : -1;
        }
        if (x == 0) {
            break;
        }
    }
    return 0;
}

std::uint16_t ndx_first(DatabaseControl* db) {
    IndexHeader* header = db->m_index_hdr;
    PathStack& path = header->m_path;
    start_place(db);
    std::uint16_t n = header->m_root;
    const NodeBuffer* node = enter(db, n);
    while (is_inner(node)) {
        // The way down is noted without copies: the first step needs none.
        if (header->m_path_held && path_push(db, path, n, 0) == nullptr) {
            lose_place(db);
        }
        n = child_of(node, 0);
        if (n != 0 && path_holds(path, n)) {
            damaged_at(db, n);
        }
        node = enter(db, n);
    }
    if (node->m_key_count > 0) {
        if (header->m_path_held) {
            header->m_leaf = n;
            header->m_leaf_next = 1;
        }
        return take(db, node->m_entries[0]);
    }
    // An empty leaf below the root: the first entry is further right.
    if (!header->m_path_held || path_empty(path)) {
        return 0;
    }
    return hold_path(db) ? step_on(db) : lose_place(db);
}

std::uint16_t ndx_next(DatabaseControl* db, std::uint16_t n) {
    const IndexHeader* header = db->m_index_hdr;
    if (!header->m_path_held || header->m_current->m_recno != header->m_placed) {
        return step_from_lost_place(db, n);
    }
    return hold_path(db) ? step_on(db) : lose_place(db);
}

std::uint16_t ndx_skip(DatabaseControl* db) {
    if (!index_open(db)) {
        return 0;
    }
    if (db->m_index_hdr->m_current->m_recno == 0) {
        return ndx_first(db);
    }
    return ndx_next(db, db->m_index_hdr->m_root);
}

std::uint16_t ndx_find(DatabaseControl* db, std::uint16_t node, const char* text) {
    if (!index_open(db) || text == nullptr) {
        return 0;
    }
    IndexHeader* header = db->m_index_hdr;
    PathStack& way = header->m_way_down;
    path_clear(way);
    // Whether the way down is noted, level by level, so that a step can go
    // on from it: only from the root and through inner nodes.
    bool noted = node == header->m_root;
    const std::size_t length = std::strlen(text);
    Walk walk(db);
    for (std::uint16_t n = node; n != 0;) {
        const NodeBuffer* current = walk.fetch(n);
        const bool inner = is_inner(current);
        std::uint16_t i = 0;
        for (; i < current->m_key_count; ++i) {
            const int order = compare_prefix(current->m_entries[i], text, length);
            if (order == 0) {
                if (noted && inner) {
                    noted = path_push(db, way, n, i) != nullptr;
                }
                place_after_find(db, noted, inner ? 0 : n, static_cast<std::uint16_t>(i + 1));
                return take(db, current->m_entries[i]);
            }
            if (order > 0) {
                break;
            }
        }
        noted = noted && inner && path_push(db, way, n, i) != nullptr;
        n = child_of(current, i);
    }
    return 0;
}

std::uint16_t ndx_root(const DatabaseControl* db) {
    return index_open(db) ? db->m_index_hdr->m_root : 0;
}

} // namespace dbase
