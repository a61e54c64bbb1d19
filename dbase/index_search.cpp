// Stepping in the order of the nodes and finding a key by its beginning.
#include "dbase/index_search.h"

#include "dbase/index_header.h"
#include "dbase/node_cache.h"
#include "dbase/path_stack.h"

#include <cstring>

namespace dbase {

namespace {

// No index of 16-bit node numbers has more nodes; a walk that enters more
// is going round in a damaged index.
constexpr std::uint32_t MOST_NODES = 65535;

bool indexOpen(const DatabaseControl* db) {
    return db != nullptr && db->m_use_index && db->m_index_file != nullptr &&
           db->m_index_hdr != nullptr && db->m_index_hdr->m_current != nullptr;
}

[[noreturn]] void damagedAt(DatabaseControl* db, std::uint16_t n) {
    db->m_error = ERR_NODE_READ;
    fatal_error("get_node: couldn't find node: %u, p->m_error=%u ", unsigned{n},
                unsigned{db->m_error});
}

// The nodes one find fetches, counted so that no damage can keep it going.
class Walk {
  public:
    explicit Walk(DatabaseControl* db) : db_(db) {}

    const NodeBuffer* fetch(std::uint16_t n) {
        if (++visits_ > MOST_NODES) {
            damagedAt(db_, n);
        }
        return db_->m_nodes[get_node(db_, n)];
    }

  private:
    DatabaseControl* db_;
    std::uint32_t visits_ = 0;
};

bool isInner(const NodeBuffer* node) {
    return node->m_entries[0]->m_child != 0;
}

std::uint16_t childOf(const NodeBuffer* node, std::uint16_t index) {
    return node->m_entries[index]->m_child;
}

// ---- The place of the current entry ----------------------------------------

// A node that a step or a new place goes into, counted since the place was
// set: going forward from a place enters every node at most once, so more
// than an index can have means a damaged index (a child shared by two
// parents, say).
const NodeBuffer* enter(DatabaseControl* db, std::uint16_t n) {
    if (++db->m_index_hdr->visits > MOST_NODES) {
        damagedAt(db, n);
    }
    return db->m_nodes[get_node(db, n)];
}

// Starts a new place: no levels yet, no leaf, counted afresh.
void startPlace(DatabaseControl* db) {
    IndexHeader* header = db->m_index_hdr;
    path_clear(header->path);
    header->leaf = 0;
    header->leafNext = 0;
    header->visits = 0;
    header->pathHeld = 1;
}

// Gives the place up when memory for it is short: the current entry stays,
// and the next step finds it again. Answers 0, as at the end of the index.
std::uint16_t losePlace(DatabaseControl* db) {
    IndexHeader* header = db->m_index_hdr;
    path_clear(header->path);
    header->leaf = 0;
    header->pathHeld = 0;
    return 0;
}

// Makes the level hold a copy of node (a cache buffer of the level's node);
// false when memory for it is short.
bool keepCopy(DatabaseControl* db, PathLevel& level, const NodeBuffer* node) {
    if (level.node == nullptr) {
        level.node = alloc_node(db);
        if (level.node == nullptr) {
            return false;
        }
    }
    copy_node(db, level.node, node);
    return true;
}

// The copy of the level's node, made from the cache when the level does not
// hold it yet; null when memory for it is short.
const NodeBuffer* levelNode(DatabaseControl* db, PathLevel& level) {
    if (level.node != nullptr && level.node->m_node_no == level.nodeNo) {
        return level.node;
    }
    const NodeBuffer* cached = db->m_nodes[get_node(db, level.nodeNo)];
    return keepCopy(db, level, cached) ? level.node : nullptr;
}

// Every level of the path with its copy; false when memory is short.
bool holdPath(DatabaseControl* db) {
    PathStack& path = db->m_index_hdr->path;
    for (std::uint32_t level = 0; level < path.depth; ++level) {
        if (levelNode(db, path.levels[level]) == nullptr) {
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
const KeyEntry* nextEntry(DatabaseControl* db) {
    IndexHeader* header = db->m_index_hdr;
    PathStack& path = header->path;
    if (header->leaf != 0) {
        const NodeBuffer* leaf = db->m_nodes[get_node(db, header->leaf)];
        if (header->leafNext < leaf->m_key_count) {
            return leaf->m_entries[header->leafNext++];
        }
        header->leaf = 0;
    }
    for (;;) {
        // Up to the nearest level with a subtree further right.
        PathLevel* top = pathTop(path);
        const NodeBuffer* node = nullptr;
        while (top != nullptr) {
            node = levelNode(db, *top);
            if (node == nullptr) {
                losePlace(db);
                return nullptr;
            }
            if (top->index < node->m_key_count) {
                break;
            }
            path_pop(path);
            top = pathTop(path);
        }
        if (top == nullptr) {
            return nullptr;
        }
        ++top->index;
        // Down its leftmost way.
        for (std::uint16_t n = childOf(node, top->index);;) {
            if (n != 0 && pathHolds(path, n)) {
                damagedAt(db, n);
            }
            const NodeBuffer* child = enter(db, n);
            if (!isInner(child)) {
                if (child->m_key_count == 0) {
                    break; // an empty leaf: on to the next subtree
                }
                header->leaf = n;
                header->leafNext = 1;
                return child->m_entries[0];
            }
            PathLevel* level = path_push(db, path, n, 0);
            if (level == nullptr || !keepCopy(db, *level, child)) {
                losePlace(db);
                return nullptr;
            }
            n = childOf(level->node, 0);
        }
    }
}

// Makes entry, where the place now stands, the current one.
std::uint16_t take(DatabaseControl* db, const KeyEntry* entry) {
    IndexHeader* header = db->m_index_hdr;
    copy_entry(db, header->m_current, entry);
    header->placed = entry->m_recno;
    return entry->m_recno;
}

std::uint16_t stepOn(DatabaseControl* db) {
    const KeyEntry* entry = nextEntry(db);
    return entry != nullptr ? take(db, entry) : 0;
}

// Finds the current entry again below node n, by its key and then by its
// record number among the entries with that key, and steps past it: the
// record number of the entry after it, 0 at the end or when memory is short.
// An entry that no leaf holds (a find met it in an inner node) is followed
// by the first entry of a greater key.
std::uint16_t stepFromLostPlace(DatabaseControl* db, std::uint16_t n) {
    IndexHeader* header = db->m_index_hdr;
    PathStack& path = header->path;
    const KeyEntry* current = header->m_current;
    startPlace(db);
    for (;;) {
        if (n != 0 && pathHolds(path, n)) {
            damagedAt(db, n);
        }
        const NodeBuffer* node = enter(db, n);
        std::uint16_t i = 0;
        while (i < node->m_key_count && compare_keys(db, node->m_entries[i], current) < 0) {
            ++i;
        }
        if (!isInner(node)) {
            header->leaf = n;
            header->leafNext = i;
            break;
        }
        PathLevel* level = path_push(db, path, n, i);
        if (level == nullptr || !keepCopy(db, *level, node)) {
            return losePlace(db);
        }
        n = childOf(level->node, i);
    }
    for (;;) {
        const KeyEntry* entry = nextEntry(db);
        if (entry == nullptr) {
            return 0;
        }
        if (compare_keys(db, entry, current) != 0) {
            return take(db, entry);
        }
        if (entry->m_recno == current->m_recno) {
            return stepOn(db);
        }
    }
}

// Makes a find's way down the place of the entry it found: the levels it
// passed (the last one the node of the entry when that is an inner node)
// and the leaf of the entry, if it is in one.
void placeAfterFind(DatabaseControl* db, bool noted, std::uint16_t leaf, std::uint16_t leafNext) {
    IndexHeader* header = db->m_index_hdr;
    startPlace(db);
    const PathStack& way = header->wayDown;
    for (std::uint32_t level = 0; noted && level < way.depth; ++level) {
        const PathLevel& passed = way.levels[level];
        noted = path_push(db, header->path, passed.nodeNo, passed.index) != nullptr;
    }
    if (!noted) {
        losePlace(db);
        return;
    }
    header->leaf = leaf;
    header->leafNext = leafNext;
}

} // namespace

int comparePrefix(const KeyEntry* entry, const char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        // Never beyond the key buffer: a key is shorter than a longer text.
        const unsigned char key = i < entry->keyBytes ? entry->m_key[i] : 0;
        const auto wanted = static_cast<unsigned char>(text[i]);
        if (key != wanted) {
            return key < wanted ? -1 : 1;
        }
    }
    return 0;
}

int compare_keys(const DatabaseControl* db, const KeyEntry* a, const KeyEntry* b) {
    if (db->m_index_hdr->m_key_numeric) {
        const double x = keyNumber(*a);
        const double y = keyNumber(*b);
        return x > y ? 1 : x == y ? 0 : -1;
    }
    const std::size_t bytes = a->keyBytes < b->keyBytes ? a->keyBytes : b->keyBytes;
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
    PathStack& path = header->path;
    startPlace(db);
    std::uint16_t n = header->m_root;
    const NodeBuffer* node = enter(db, n);
    while (isInner(node)) {
        // The way down is noted without copies: the first step needs none.
        if (header->pathHeld && path_push(db, path, n, 0) == nullptr) {
            losePlace(db);
        }
        n = childOf(node, 0);
        if (n != 0 && pathHolds(path, n)) {
            damagedAt(db, n);
        }
        node = enter(db, n);
    }
    if (node->m_key_count > 0) {
        if (header->pathHeld) {
            header->leaf = n;
            header->leafNext = 1;
        }
        return take(db, node->m_entries[0]);
    }
    // An empty leaf below the root: the first entry is further right.
    if (!header->pathHeld || path_empty(path)) {
        return 0;
    }
    return holdPath(db) ? stepOn(db) : losePlace(db);
}

std::uint16_t ndx_next(DatabaseControl* db, std::uint16_t n) {
    const IndexHeader* header = db->m_index_hdr;
    if (!header->pathHeld || header->m_current->m_recno != header->placed) {
        return stepFromLostPlace(db, n);
    }
    return holdPath(db) ? stepOn(db) : losePlace(db);
}

std::uint16_t ndx_skip(DatabaseControl* db) {
    if (!indexOpen(db)) {
        return 0;
    }
    if (db->m_index_hdr->m_current->m_recno == 0) {
        return ndx_first(db);
    }
    return ndx_next(db, db->m_index_hdr->m_root);
}

std::uint16_t ndx_find(DatabaseControl* db, std::uint16_t node, const char* text) {
    if (!indexOpen(db) || text == nullptr) {
        return 0;
    }
    IndexHeader* header = db->m_index_hdr;
    PathStack& way = header->wayDown;
    path_clear(way);
    // Whether the way down is noted, level by level, so that a step can go
    // on from it: only from the root and through inner nodes.
    bool noted = node == header->m_root;
    const std::size_t length = std::strlen(text);
    Walk walk(db);
    for (std::uint16_t n = node; n != 0;) {
        const NodeBuffer* current = walk.fetch(n);
        const bool inner = isInner(current);
        std::uint16_t i = 0;
        for (; i < current->m_key_count; ++i) {
            const int order = comparePrefix(current->m_entries[i], text, length);
            if (order == 0) {
                if (noted && inner) {
                    noted = path_push(db, way, n, i) != nullptr;
                }
                placeAfterFind(db, noted, inner ? 0 : n, static_cast<std::uint16_t>(i + 1));
                return take(db, current->m_entries[i]);
            }
            if (order > 0) {
                break;
            }
        }
        noted = noted && inner && path_push(db, way, n, i) != nullptr;
        n = childOf(current, i);
    }
    return 0;
}

std::uint16_t ndxRoot(const DatabaseControl* db) {
    return indexOpen(db) ? db->m_index_hdr->m_root : 0;
}

} // namespace dbase
