// The memory budget, and how its default was worked out.
#include "dbaux/dbase/memory_budget.h"

#include "dbaux/dbase/db_file.h"
#include "dbaux/dbase/index_header.h"
#include "dbaux/dbase/ndx_layout.h"
#include "dbaux/dbase/node_buffer.h"
#include "dbaux/dbase/path_stack.h"

#include <algorithm>
#include <cstdlib>

namespace dbase {

namespace {

// Every block carries its size in front, so that it can be given back.
constexpr std::size_t kBlockHeader = alignof(std::max_align_t);

std::size_t g_budget = kDefaultMemoryBudget;
std::size_t g_used = 0;

// ---- The default -------------------------------------------------------
//
// The default must let the default cache of 10 buffers be allocated for any
// index a 512-byte block allows, and leave room for the path of a step
// through an index nine levels deep: a copy of each of its eight inner
// levels, and the places of the path and of a find's way down. Buffer j is
// allocated only while at least the open threshold T is free, so before the
// tenth buffer the control block, the index header, both file objects, the
// current entry and nine buffers are taken and T must still be free. The
// sizes are the ones the allocations use (node_bytes, entry_bytes,
// cache_threshold, path_places_bytes).

constexpr std::size_t kReserve = kDefaultMemReserve;
constexpr std::size_t kWantedBuffers = 10;
constexpr std::size_t kPathCopies = kPathFirstCapacity - 1;
constexpr std::size_t kPathPlaces = 2 * path_places_bytes(kPathFirstCapacity);

// What the open and a deep step need beyond the control block, for the
// hungriest index a block allows.
constexpr std::size_t worst_index_need() {
    std::size_t worst = 0;
    for (std::size_t key_size = 2; key_size <= 255; ++key_size) {
        for (std::size_t k = 1; k <= 255 && ndx::node_fits_block(key_size, k); ++k) {
            for (bool numeric : {false, true}) {
                const std::size_t node = node_bytes(key_size, k, numeric);
                const std::size_t current = entry_bytes(key_size, numeric);
                const std::size_t cache =
                    current + (kWantedBuffers - 1) * node + cache_threshold(key_size, k, kReserve);
                const std::size_t step =
                    current + kWantedBuffers * node + kPathCopies * node + kPathPlaces + kReserve;
                worst = std::max({worst, cache, step});
            }
        }
    }
    return worst;
}

constexpr std::size_t kDefaultNeed =
    sizeof(DatabaseControl) + sizeof(IndexHeader) + 2 * kFileObjectCharge + worst_index_need();

// On x86-64 the hungriest index is a numeric one with L = 2 and K = 127: a
// buffer takes 4,120 bytes and T is 17,080. Its ten buffers need 63,888
// bytes with the control block (9,248) and the rest; with the eight copies
// of a path on top the need is 87,176 bytes, which the default of 96 KiB
// covers.
static_assert(kDefaultMemoryBudget >= kDefaultNeed,
              "the default budget no longer holds the default cache of every index");

} // namespace

void* budget_alloc(std::size_t bytes) {
    if (bytes > free_memory()) {
        return nullptr;
    }
    void* raw = std::calloc(1, kBlockHeader + bytes);
    if (raw == nullptr) {
        return nullptr;
    }
    *static_cast<std::size_t*>(raw) = bytes;
    g_used += bytes;
    return static_cast<unsigned char*>(raw) + kBlockHeader;
}

void budget_free(void* block) {
    if (block == nullptr) {
        return;
    }
    void* raw = static_cast<unsigned char*>(block) - kBlockHeader;
    g_used -= *static_cast<std::size_t*>(raw);
    std::free(raw);
}

std::size_t free_memory() {
    return g_used >= g_budget ? 0 : g_budget - g_used;
}

void set_memory_budget(std::size_t bytes) {
    g_budget = bytes;
}

std::size_t memory_budget() {
    return g_budget;
}

std::size_t default_memory_budget() {
    return kDefaultMemoryBudget;
}

} // namespace dbase
