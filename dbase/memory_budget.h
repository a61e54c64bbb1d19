// The one memory budget from which every allocation of the library is drawn.
//
// The index structures of a database were sized to what the machine had left
// (the program ran in well under 640 KiB), so the library keeps its own
// account: a fixed total, of which free_memory() (database.h) tells what is
// left. An allocation is charged the bytes it asks for; the allocator's own
// bookkeeping is not counted. The rules about what must stay free (the
// reserve, the open threshold of the node cache) belong to the callers.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>

namespace dbase {

// A zero-filled block of `bytes`, or null when the budget has less left (or
// the system has no memory).
void* budgetAlloc(std::size_t bytes);

// Gives a block of budgetAlloc back to the budget; null does nothing.
void budgetFree(void* block);

// A value-initialised T in budget memory, or null. T must be trivially
// destructible: budgetFree releases it without running a destructor.
template <class T>
T* budgetNew() {
    static_assert(std::is_trivially_destructible_v<T>);
    void* block = budgetAlloc(sizeof(T));
    return block ? new (block) T() : nullptr;
}

// The total budget that defaultMemoryBudget() returns; see memory_budget.cpp
// for how it was worked out.
constexpr std::size_t DEFAULT_MEMORY_BUDGET = 96 * 1024;

} // namespace dbase
