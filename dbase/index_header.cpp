// The index header: read at open (building the node cache), written back at
// close, and the release of everything the open index holds.
#include "dbase/index_header.h"

#include "common/le_bytes.h"
#include "dbase/db_file.h"
#include "dbase/ndx_layout.h"
#include "dbase/node_cache.h"

#include <cstring>

namespace dbase {

namespace {

constexpr std::int16_t DEFAULT_BUFFERS = 10;
constexpr std::int16_t FEWEST_BUFFERS = 3;
constexpr std::int16_t MOST_BUFFERS = CACHE_SLOTS - 1;

std::int16_t settledBufferCount(std::int16_t wanted) {
    if (wanted == 0) {
        return DEFAULT_BUFFERS;
    }
    if (wanted < FEWEST_BUFFERS) {
        return FEWEST_BUFFERS;
    }
    return wanted > MOST_BUFFERS ? MOST_BUFFERS : wanted;
}

} // namespace

int ndx_read_header(DatabaseControl* db) {
    IndexHeader* header = db->m_index_hdr;
    DbFile* file = db->m_index_file;
    namespace hdr = ndx::header_layout;
    std::uint8_t bytes[hdr::UNUSED.offset];
    const std::size_t got = file->readAt(0, bytes, sizeof bytes);
    if (got == DbFile::NO_POSITION) {
        return 0;
    }
    const std::span<const std::uint8_t> block(bytes, got);
    if (block.size() <= hdr::EXPRESSION.offset) {
        return 0; // the fields, and at least one byte of the expression
    }
    std::memcpy(header->headerAtOpen, bytes, got);
    header->headerAtOpenSize = got;
    header->m_root = le::get16(block, hdr::ROOT);
    header->m_next_free = le::get16(block, hdr::NEXT_FREE);
    header->m_key_size = le::get8(block, hdr::KEY_SIZE);
    header->m_hdr_byte7 = le::get8(block, hdr::BYTE7);
    header->m_keys_per_node = le::get8(block, hdr::KEYS_PER_NODE);
    header->m_key_numeric = le::get8(block, hdr::KEY_TYPE);
    // Cleared first: a header cut short must not keep bytes of an earlier index.
    std::memset(header->m_key_expr, 0, sizeof header->m_key_expr);
    std::memcpy(header->m_key_expr, block.data() + hdr::EXPRESSION.offset,
                block.size() - hdr::EXPRESSION.offset);
    make_upper(header->m_key_expr);

    if (header->m_key_expr[0] == '-') {
        fatal_error("Cannot process reverse index file");
    }
    if (header->m_key_size < 2 ||
        !ndx::nodeFitsBlock(header->m_key_size, header->m_keys_per_node)) {
        return 0;
    }
    header->m_current = alloc_entry(db);
    if (header->m_current == nullptr) {
        return 0;
    }
    header->m_current->m_recno = 0;
    header->path = PathStack{};
    header->wayDown = PathStack{};
    header->leaf = 0;
    header->leafNext = 0;
    header->pathHeld = 0;
    header->placed = 0;
    header->visits = 0;

    db->m_node_bufs = settledBufferCount(db->m_node_bufs);
    const std::size_t threshold =
        cacheThreshold(header->m_key_size, header->m_keys_per_node, db->m_mem_reserve);
    int allocated = 0;
    for (; allocated < db->m_node_bufs; ++allocated) {
        if (free_memory() < threshold) {
            break;
        }
        NodeBuffer* buffer = alloc_node(db);
        if (buffer == nullptr) {
            break;
        }
        buffer->m_modified = 0;
        buffer->m_node_no = 0;
        buffer->m_use_count = 0;
        db->m_nodes[allocated] = buffer;
    }
    header->m_bufs_in_use = static_cast<std::int16_t>(allocated - 1);
    return 1;
}

int ndx_write_header(DatabaseControl* db) {
    const IndexHeader* header = db->m_index_hdr;
    DbFile* file = db->m_index_file;
    namespace hdr = ndx::header_layout;
    if (!file->seek(hdr::ROOT.offset, DbFile::FROM_START)) {
        return 0;
    }
    // The header from offset 2 up to the end of the expression area.
    std::uint8_t bytes[hdr::UNUSED.offset] = {};
    const std::span<std::uint8_t> block(bytes);
    le::put16(block, hdr::ROOT, header->m_root);
    le::put16(block, hdr::NEXT_FREE, header->m_next_free);
    le::put8(block, hdr::KEY_SIZE, header->m_key_size);
    le::put8(block, hdr::BYTE7, header->m_hdr_byte7);
    le::put8(block, hdr::KEYS_PER_NODE, header->m_keys_per_node);
    le::put8(block, hdr::KEY_TYPE, header->m_key_numeric);
    std::memcpy(bytes + hdr::EXPRESSION.offset, header->m_key_expr, hdr::EXPRESSION.size);
    const std::size_t count = hdr::UNUSED.offset - hdr::ROOT.offset;
    if (file->write(bytes + hdr::ROOT.offset, count) != count) {
        return 0;
    }
    const std::int64_t at = file->tell();
    if (at < 0) {
        return 0;
    }
    if (at < static_cast<std::int64_t>(hdr::SIZE)) {
        const std::uint8_t zeros[hdr::SIZE] = {};
        const std::size_t rest = hdr::SIZE - static_cast<std::size_t>(at);
        if (file->write(zeros, rest) != rest) {
            return 0;
        }
    }
    return file->flush() ? 1 : 0;
}

void ndxRelease(DatabaseControl* db) {
    IndexHeader* header = db->m_index_hdr;
    for (NodeBuffer*& slot : db->m_nodes) {
        free_node(db, slot);
        slot = nullptr;
    }
    free_entry(db, header->m_current);
    header->m_current = nullptr;
    pathRelease(db, header->path);
    pathRelease(db, header->wayDown);
    header->m_bufs_in_use = 0;
}

} // namespace dbase
