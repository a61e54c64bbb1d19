// The node cache: hits, misses and replacement, and the reads and writes of
// the blocks behind its buffers.
#include "dbase/node_cache.h"

#include "dbase/db_file.h"
#include "dbase/index_header.h"
#include "dbase/ndx_layout.h"
#include "dbase/node_codec.h"

#include <span>

namespace dbase {

namespace {

// Node 3 lies at byte 1,536. The largest node number, 65535, gives 33,553,920, and the product is
// formed in 64 bits to match the offsets DbFile takes.
std::int64_t blockOffset(std::uint16_t n) {
    return std::int64_t{n} * static_cast<std::int64_t>(ndx::BLOCK_SIZE);
}

[[noreturn]] void cannotFind(DatabaseControl* db, std::uint16_t n) {
    fatal_error("get_node: couldn't find node: %u, p->m_error=%u ", unsigned{n},
                unsigned{db->m_error});
}

} // namespace

// ---- Reading and writing blocks -------------------------------------------

int read_node(DatabaseControl* db, NodeBuffer* buffer, std::uint16_t n) {
    // The last block of the file may be shorter than 512 bytes. The span handed to decodeNode
    // covers just the bytes read, so a short block passes as long as its used part is there: with
    // L = 10 a leaf of 3 keys needs 1 + 3 x 12 = 37 bytes.
    std::uint8_t bytes[ndx::BLOCK_SIZE];
    const std::size_t got = db->m_index_file->readAt(blockOffset(n), bytes, sizeof bytes);
    if (got == DbFile::NO_POSITION) {
        db->m_error = ERR_NODE_POSITION;
        return 0;
    }
    if (!decodeNode(nodeFormat(*db->m_index_hdr), std::span<const std::uint8_t>(bytes, got),
                    *buffer)) {
        db->m_error = ERR_NODE_READ;
        return 0;
    }
    return 1;
}

// write_node writes wherever the file stands, so this must come right before it. The position is
// read back with tell, and a seek that ended elsewhere counts as failed.
int seek_node(DatabaseControl* db, std::uint16_t n) {
    const std::int64_t offset = blockOffset(n);
    if (!db->m_index_file->seek(offset, DbFile::FROM_START) || db->m_index_file->tell() != offset) {
        db->m_error = ERR_NODE_POSITION;
        return 0;
    }
    return 1;
}

int write_node(DatabaseControl* db, NodeBuffer* buffer) {
    std::uint8_t bytes[ndx::BLOCK_SIZE];
    const std::size_t used = encodeNode(nodeFormat(*db->m_index_hdr), *buffer, bytes);
    DbFile* file = db->m_index_file;
    if (file->write(bytes, ndx::node_layout::ENTRIES) != ndx::node_layout::ENTRIES) {
        return 0; // not even the count
    }
    // Only the used bytes go out, so whatever follows them in the file's block stays as it was.
    const std::size_t rest = used - ndx::node_layout::ENTRIES;
    if (file->write(bytes + ndx::node_layout::ENTRIES, rest) != rest || !file->flush()) {
        db->m_error = ERR_NODE_WRITE;
        return 0;
    }
    return 1;
}

int load_node(DatabaseControl* db, NodeBuffer* buffer, std::uint16_t n) {
    buffer->m_node_no = n;
    if (!read_node(db, buffer, n)) {
        return 0;
    }
    buffer->m_modified = 0;
    return 1;
}

int flush_node(DatabaseControl* db, NodeBuffer* buffer) {
    if (buffer == nullptr) {
        return 0;
    }
    // An empty or unmodified buffer counts as success, which lets get_node reuse it without
    // touching the file.
    if (buffer->m_node_no == 0 || !buffer->m_modified) {
        return 1;
    }
    // The && keeps write_node from running after a failed seek, when the block would land on
    // another node's place.
    return seek_node(db, buffer->m_node_no) && write_node(db, buffer) ? 1 : 0;
}

// ---- The cache ------------------------------------------------------------

int get_node(DatabaseControl* db, std::uint16_t n) {
    // Empty slots carry node number 0, so without this check a request for node 0 would be taken
    // for a hit on one of them.
    if (n == 0) {
        cannotFind(db, n);
    }
    const int inUse = db->m_index_hdr->m_bufs_in_use;
    for (int slot = 0; slot < inUse; ++slot) {
        if (db->m_nodes[slot]->m_node_no == n) {
            ++db->m_nodes[slot]->m_use_count;
            return slot;
        }
    }
    for (int slot = 0; slot < inUse; ++slot) {
        if (db->m_nodes[slot]->m_node_no == 0) {
            if (!load_node(db, db->m_nodes[slot], n)) {
                cannotFind(db, n);
            }
            ++db->m_nodes[slot]->m_use_count;
            return slot;
        }
    }
    // Replacement: the least used slot, the lowest of equals. With a single
    // buffer (none in use) slot 0 serves every request this way.
    if (db->m_nodes[0] == nullptr) {
        cannotFind(db, n);
    }
    int victim = 0;
    for (int slot = 1; slot < inUse; ++slot) {
        // The strict comparison keeps the earlier slot on a tie: counts 7, 2, 2 choose slot 1.
        if (db->m_nodes[slot]->m_use_count < db->m_nodes[victim]->m_use_count) {
            victim = slot;
        }
    }
    NodeBuffer* buffer = db->m_nodes[victim];
    // The old node must be written before load_node, which overwrites both the buffer's number and
    // its entries.
    if (!flush_node(db, buffer)) {
        cannotFind(db, n);
    }
    buffer->m_use_count = 1;
    if (!load_node(db, buffer, n)) {
        cannotFind(db, n);
    }
    return victim;
}

} // namespace dbase
