// Stepping in key order and finding a key by its beginning.
#include "dbaux/dbase/index_search.h"

#include "dbaux/dbase/index_header.h"
#include "dbaux/dbase/node_cache.h"
#include "dbaux/dbase/path_stack.h"

#include <cstring>

namespace dbase {

namespace {

// No index of 16-bit node numbers has more nodes; a walk that visits more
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

// The nodes one walk fetches, counted so that no damage can keep it going.
class Walk {
  public:
    explicit Walk(DatabaseControl* db) : db_(db) {}

    NodeBuffer* fetch(std::uint16_t n) {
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

// The order of the index: key first, record number among equal keys.
int compare_position(const DatabaseControl* db, const KeyEntry* a, const KeyEntry* b) {
    const int by_key = compare_keys(db, a, b);
    if (by_key != 0) {
        return by_key;
    }
    return a->m_recno > b->m_recno ? 1 : a->m_recno < b->m_recno ? -1 : 0;
}

// The first entry of node after `bound` (every entry when bound is null);
// the key count when none is.
std::uint16_t first_after(const DatabaseControl* db, const NodeBuffer* node,
                          const KeyEntry* bound) {
    std::uint16_t i = 0;
    if (bound != nullptr) {
        while (i < node->m_key_count && compare_position(db, node->m_entries[i], bound) <= 0) {
            ++i;
        }
    }
    return i;
}

bool on_path(const PathStack& path, std::uint16_t n) {
    for (std::uint32_t level = 0; level < path.m_depth; ++level) {
        if (path.m_levels[level].m_node->m_node_no == n) {
            return true;
        }
    }
    return false;
}

void drop_path(DatabaseControl* db) {
    PathStack& path = db->m_index_hdr->m_path;
    while (!path_empty(path)) {
        free_node(db, path_pop(path).m_node);
    }
}

// The first leaf entry after bound (the first of all when bound is null),
// from node n on: down the subtree the bound leads to and, when that holds
// nothing further, up the path and into the next subtree on the right. The
// entry becomes the current one. 0 at the end of the index, or when a node
// copy or a place of the path cannot be had.
std::uint16_t walk_after(DatabaseControl* db, std::uint16_t n, const KeyEntry* bound) {
    IndexHeader* header = db->m_index_hdr;
    PathStack& path = header->m_path;
    Walk walk(db);
    drop_path(db);
    for (;;) {
        const NodeBuffer* node = walk.fetch(n);
        const std::uint16_t i = first_after(db, node, bound);
        if (is_inner(node)) {
            NodeBuffer* copy = alloc_node(db);
            if (copy == nullptr) {
                drop_path(db);
                return 0;
            }
            copy_node(db, copy, node);
            if (!path_push(db, path, copy, i)) {
                free_node(db, copy);
                drop_path(db);
                return 0;
            }
            n = child_of(copy, i);
        } else if (i < node->m_key_count) {
            copy_entry(db, header->m_current, node->m_entries[i]);
            drop_path(db);
            return header->m_current->m_recno;
        } else {
            // This subtree holds nothing further: on to the next one on the right.
            PathLevel* top = path_top(path);
            while (top != nullptr && top->m_index >= top->m_node->m_key_count) {
                free_node(db, path_pop(path).m_node);
                top = path_top(path);
            }
            if (top == nullptr) {
                return 0;
            }
            ++top->m_index;
            n = child_of(top->m_node, top->m_index);
        }
        if (n != 0 && on_path(path, n)) {
            damaged_at(db, n);
        }
    }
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
    Walk walk(db);
    std::uint16_t n = header->m_root;
    const NodeBuffer* node = walk.fetch(n);
    bool below_root = false;
    while (is_inner(node)) {
        n = child_of(node, 0);
        node = walk.fetch(n);
        below_root = true;
    }
    if (node->m_key_count > 0) {
        copy_entry(db, header->m_current, node->m_entries[0]);
        return header->m_current->m_recno;
    }
    // An empty leaf below the root: the first entry is further right.
    return below_root ? walk_after(db, header->m_root, nullptr) : 0;
}

std::uint16_t ndx_next(DatabaseControl* db, std::uint16_t n) {
    return walk_after(db, n, db->m_index_hdr->m_current);
}

std::uint16_t ndx_skip(DatabaseControl* db) {
    if (!index_open(db)) {
        return 0;
    }
    if (db->m_index_hdr->m_current->m_recno == 0) {
        return ndx_first(db);
    }
    path_clear(db->m_index_hdr->m_path);
    return ndx_next(db, db->m_index_hdr->m_root);
}

std::uint16_t ndx_find(DatabaseControl* db, std::uint16_t node, const char* text) {
    if (!index_open(db) || text == nullptr) {
        return 0;
    }
    const std::size_t length = std::strlen(text);
    Walk walk(db);
    for (std::uint16_t n = node; n != 0;) {
        const NodeBuffer* current = walk.fetch(n);
        std::uint16_t i = 0;
        for (; i < current->m_key_count; ++i) {
            const int order = compare_prefix(current->m_entries[i], text, length);
            if (order == 0) {
                copy_entry(db, db->m_index_hdr->m_current, current->m_entries[i]);
                return db->m_index_hdr->m_current->m_recno;
            }
            if (order > 0) {
                break;
            }
        }
        n = child_of(current, i);
    }
    return 0;
}

std::uint16_t ndx_root(const DatabaseControl* db) {
    return index_open(db) ? db->m_index_hdr->m_root : 0;
}

} // namespace dbase
