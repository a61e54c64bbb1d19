// The memory budget, and how its default was worked out.
#include "dbase/memory_budget.h"

#include "dbase/db_file.h"
#include "dbase/index_header.h"
#include "dbase/ndx_layout.h"
#include "dbase/node_buffer.h"
#include "dbase/path_stack.h"

#include <algorithm>
#include <cstdlib>

namespace dbase {

namespace {

// Every block carries its size in front, so that it can be given back.
constexpr std::size_t BLOCK_HEADER = alignof(std::max_align_t);

std::size_t budgetTotal = DEFAULT_MEMORY_BUDGET;
std::size_t budgetUsed = 0;

// ---- The default -------------------------------------------------------
//
// The default must let the default cache of 10 buffers be allocated for any
// index a 512-byte block allows, and leave room for the path of a step
// through an index nine levels deep: a copy of each of its eight inner
// levels, and the places of the path and of a find's way down. Buffer j is
// allocated only while at least the open threshold T is free, so before the
// tenth buffer the control block, the index header, both file objects, the
// current entry and nine buffers are taken and T must still be free. The
// sizes are the ones the allocations use (nodeBytes, entryBytes,
// cacheThreshold, pathPlacesBytes).

constexpr std::size_t RESERVE = DEFAULT_MEM_RESERVE;
constexpr std::size_t WANTED_BUFFERS = 10;
constexpr std::size_t PATH_COPIES = PATH_FIRST_CAPACITY - 1;
constexpr std::size_t PATH_PLACES = 2 * pathPlacesBytes(PATH_FIRST_CAPACITY);

// What the open and a deep step need beyond the control block, for the
// hungriest index a block allows.
constexpr std::size_t worstIndexNeed() {
    std::size_t worst = 0;
    for (std::size_t keySize = 2; keySize <= 255; ++keySize) {
        for (std::size_t k = 1; k <= 255 && ndx::nodeFitsBlock(keySize, k); ++k) {
            for (bool numeric : {false, true}) {
                const std::size_t node = nodeBytes(keySize, k, numeric);
                const std::size_t current = entryBytes(keySize, numeric);
                const std::size_t cache =
                    current + (WANTED_BUFFERS - 1) * node + cacheThreshold(keySize, k, RESERVE);
                const std::size_t step =
                    current + WANTED_BUFFERS * node + PATH_COPIES * node + PATH_PLACES + RESERVE;
                worst = std::max({worst, cache, step});
            }
        }
    }
    return worst;
}

constexpr std::size_t DEFAULT_NEED =
    sizeof(DatabaseControl) + sizeof(IndexHeader) + 2 * FILE_OBJECT_CHARGE + worstIndexNeed();

// On x86-64 the hungriest index is a numeric one with L = 2 and K = 127: a
// buffer takes 4,120 bytes and T is 17,080. Its ten buffers need 63,888
// bytes with the control block (9,248) and the rest; with the eight copies
// of a path on top the need is 87,176 bytes, which the default of 96 KiB
// covers.
static_assert(DEFAULT_MEMORY_BUDGET >= DEFAULT_NEED,
              "the default budget no longer holds the default cache of every index");

} // namespace

void* budgetAlloc(std::size_t bytes) {
    if (bytes > free_memory()) {
        return nullptr;
    }
    void* raw = std::calloc(1, BLOCK_HEADER + bytes);
    if (raw == nullptr) {
        return nullptr;
    }
    *static_cast<std::size_t*>(raw) = bytes;
    budgetUsed += bytes;
    return static_cast<unsigned char*>(raw) + BLOCK_HEADER;
}

void budgetFree(void* block) {
    if (block == nullptr) {
        return;
    }
    void* raw = static_cast<unsigned char*>(block) - BLOCK_HEADER;
    budgetUsed -= *static_cast<std::size_t*>(raw);
    std::free(raw);
}

std::size_t free_memory() {
    return budgetUsed >= budgetTotal ? 0 : budgetTotal - budgetUsed;
}

void setMemoryBudget(std::size_t bytes) {
    budgetTotal = bytes;
}

std::size_t memoryBudget() {
    return budgetTotal;
}

std::size_t defaultMemoryBudget() {
    return DEFAULT_MEMORY_BUDGET;
}

} // namespace dbase
