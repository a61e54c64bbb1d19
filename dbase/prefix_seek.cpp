// The start of an export of the keys that begin with a text.
#include "dbase/prefix_seek.h"

#include "dbase/index_header.h"
#include "dbase/index_search.h"
#include "dbase/node_cache.h"

#include <cstring>

namespace dbase {

namespace {

// No index of 16-bit node numbers has more nodes; a way down that visits
// more is going round in a damaged index.
constexpr std::uint32_t MOST_NODES = 65535;

// The record number of the current entry after a step from the first entry
// of all: the fall-back when the way down found nothing where it should.
std::uint16_t fromTheFirst(DatabaseControl* db) {
    db->m_index_hdr->m_current->m_recno = 0;
    return ndx_skip(db);
}

} // namespace

std::uint16_t ndxSeekPrefix(DatabaseControl* db, const char* text) {
    const std::uint16_t root = ndxRoot(db);
    if (root == 0 || text == nullptr || db->m_index_hdr->m_key_numeric != 0) {
        return 0;
    }
    IndexHeader* header = db->m_index_hdr;
    const std::size_t length = std::strlen(text);
    std::uint16_t n = root;
    for (std::uint32_t visits = 1;; ++visits) {
        if (visits > MOST_NODES) {
            db->m_error = ERR_NODE_READ;
            fatal_error("get_node: couldn't find node: %u, p->m_error=%u ", unsigned{n},
                        unsigned{db->m_error});
        }
        const NodeBuffer* node = db->m_nodes[get_node(db, n)];
        const std::uint16_t count = node->m_key_count;
        std::uint16_t i = 0;
        while (i < count && comparePrefix(node->m_entries[i], text, length) < 0) {
            ++i;
        }
        if (node->m_entries[0]->m_child != 0) {
            // Entry i's subtree ends with entry i's key, the first not below
            // text; past the last entry the trailing child holds the rest.
            n = node->m_entries[i]->m_child;
            continue;
        }
        if (i < count) {
            copy_entry(db, header->m_current, node->m_entries[i]);
            return header->m_current->m_recno;
        }
        if (count > 0) {
            // Nothing here is not below text: the answer, if any, is the
            // entry after this leaf's last.
            copy_entry(db, header->m_current, node->m_entries[count - 1]);
            return ndx_skip(db);
        }
        return n == root ? 0 : fromTheFirst(db);
    }
}

int ndxCurrentPrefixOrder(const DatabaseControl* db, const char* text) {
    const KeyEntry* current = db->m_index_hdr->m_current;
    return comparePrefix(current, text, std::strlen(text));
}

} // namespace dbase
