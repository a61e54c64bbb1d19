// The index header: read at open (building the node cache), written back at
// close, and the release of everything the open index holds.
#include "dbaux/dbase/index_header.h"

#include "common/le_bytes.h"
#include "dbaux/dbase/db_file.h"
#include "dbaux/dbase/ndx_layout.h"
#include "dbaux/dbase/node_cache.h"

#include <cstring>

namespace dbase {

namespace {

// Carries an index between its file and memory through the DatabaseControl, whose m_index_hdr and
// m_index_file must be set before reading or writing. Reading decodes and checks the fixed fields
// first, then allocates the current entry and as many node buffers as the count and free memory
// permit. Writing encodes those same fields and pads the block with zeros; it takes nothing from
// the node buffers. Release gives back what reading allocated plus the node copies that stepping
// gathers in the paths, leaving the header structure itself in place.
constexpr std::int16_t kDefaultBuffers = 10;
constexpr std::int16_t kFewestBuffers = 3;
constexpr std::int16_t kMostBuffers = kCacheSlots - 1;

// Zero means no preference and gives 10; other values are clamped, so 2 or a negative count
// becomes 3. The upper limit stays one below kCacheSlots, so the fill loop cannot run past
// m_nodes.
std::int16_t settled_buffer_count(std::int16_t wanted) {
    if (wanted == 0) {
        return kDefaultBuffers;
    }
    if (wanted < kFewestBuffers) {
        return kFewestBuffers;
    }
    return wanted > kMostBuffers ? kMostBuffers : wanted;
}

} // namespace

int ndx_read_header(DatabaseControl* db) {
    IndexHeader* header = db->m_index_hdr;
    DbFile* file = db->m_index_file;
    std::uint8_t bytes[ndx::kUnusedAt];
    const std::size_t got = file->read_at(0, bytes, sizeof bytes);
    // kNoPosition is a marker, not a byte count, so it must be ruled out before got sizes the
    // span.
    if (got == DbFile::kNoPosition) {
        return 0;
    }
    const std::span<const std::uint8_t> block(bytes, got);
    if (block.size() <= ndx::kExprAt) {
        return 0; // the fields, and at least one byte of the expression
    }
    header->m_root = le::get16(block, ndx::kRootAt);
    header->m_next_free = le::get16(block, ndx::kNextFreeAt);
    header->m_key_size = le::get8(block, ndx::kKeySizeAt);
    header->m_hdr_byte7 = le::get8(block, ndx::kByte7At);
    header->m_keys_per_node = le::get8(block, ndx::kKeysPerNodeAt);
    header->m_key_numeric = le::get8(block, ndx::kKeyTypeAt);
    // Cleared first: a header cut short must not keep bytes of an earlier index.
    std::memset(header->m_key_expr, 0, sizeof header->m_key_expr);
    // At most 100 bytes go into the 256-byte slot, so the cleared remainder always terminates the
    // text for make_upper.
    std::memcpy(header->m_key_expr, block.data() + ndx::kExprAt, block.size() - ndx::kExprAt);
    make_upper(header->m_key_expr);

    if (header->m_key_expr[0] == '-') {
        fatal_error("Cannot process reverse index file");
    }
    if (header->m_key_size < 2 ||
        !ndx::node_fits_block(header->m_key_size, header->m_keys_per_node)) {
        return 0;
    }
    // The first allocation comes after every check on the file's contents, so the refusals above
    // have nothing to free.
    header->m_current = alloc_entry(db);
    if (header->m_current == nullptr) {
        return 0;
    }
    // Record number 0 makes the first ndx_skip start at the first entry instead of looking for a
    // successor.
    header->m_current->m_recno = 0;
    // Plain assignment frees nothing, so node copies from an earlier index must already have gone
    // through ndx_release.
    header->m_path = PathStack{};
    header->m_way_down = PathStack{};
    header->m_leaf = 0;
    header->m_leaf_next = 0;
    header->m_path_held = 0;
    header->m_placed = 0;
    header->m_visits = 0;

    db->m_node_bufs = settled_buffer_count(db->m_node_bufs);
    // With key size 10, 28 keys per node and no reserve this is 11 * (18 * 28 + 10) = 5654 bytes.
    const std::size_t threshold =
        cache_threshold(header->m_key_size, header->m_keys_per_node, db->m_mem_reserve);
    int allocated = 0;
    for (; allocated < db->m_node_bufs; ++allocated) {
        // Checked afresh for each buffer, since every allocation lowers what is free; stopping
        // early leaves a smaller cache and does not fail the open.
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
    // Holds one fewer than allocated: ten buffers give 9.
    header->m_bufs_in_use = static_cast<std::int16_t>(allocated - 1);
    return 1;
}

int ndx_write_header(DatabaseControl* db) {
    const IndexHeader* header = db->m_index_hdr;
    DbFile* file = db->m_index_file;
    // Starting at offset 2 leaves the first two bytes of the file as they are.
    if (!file->seek(ndx::kRootAt, DbFile::kFromStart)) {
        return 0;
    }
    // The header from offset 2 up to the end of the expression area.
    std::uint8_t bytes[ndx::kUnusedAt] = {};
    const std::span<std::uint8_t> block(bytes);
    le::put16(block, ndx::kRootAt, header->m_root);
    le::put16(block, ndx::kNextFreeAt, header->m_next_free);
    le::put8(block, ndx::kKeySizeAt, header->m_key_size);
    le::put8(block, ndx::kByte7At, header->m_hdr_byte7);
    le::put8(block, ndx::kKeysPerNodeAt, header->m_keys_per_node);
    le::put8(block, ndx::kKeyTypeAt, header->m_key_numeric);
    std::memcpy(bytes + ndx::kExprAt, header->m_key_expr, ndx::kExprSize);
    const std::size_t count = ndx::kUnusedAt - ndx::kRootAt;
    if (file->write(bytes + ndx::kRootAt, count) != count) {
        return 0;
    }
    const std::int64_t at = file->tell();
    if (at < 0) {
        return 0;
    }
    // After the 108 bytes from offset 2 the position is 110, so 402 zeros complete the 512-byte
    // block.
    if (at < static_cast<std::int64_t>(ndx::kBlockSize)) {
        const std::uint8_t zeros[ndx::kBlockSize] = {};
        const std::size_t rest = ndx::kBlockSize - static_cast<std::size_t>(at);
        if (file->write(zeros, rest) != rest) {
            return 0;
        }
    }
    return file->flush() ? 1 : 0;
}

void ndx_release(DatabaseControl* db) {
    IndexHeader* header = db->m_index_hdr;
    // Goes over the whole array by reference, so each slot itself becomes null and no stale buffer
    // pointer remains.
    for (NodeBuffer*& slot : db->m_nodes) {
        free_node(db, slot);
        slot = nullptr;
    }
    free_entry(db, header->m_current);
    header->m_current = nullptr;
    path_release(db, header->m_path);
    path_release(db, header->m_way_down);
    header->m_bufs_in_use = 0;
}

} // namespace dbase
