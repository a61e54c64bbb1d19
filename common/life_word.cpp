#include "common/life_word.h"

#include <atomic>
#include <cstdint>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace life {

static_assert(kWaiters == FUTEX_WAITERS && kOwnerDied == FUTEX_OWNER_DIED &&
              kIdMask == FUTEX_TID_MASK);

namespace {

// The thread's robust list: one entry, whose futex is the life word. Both
// live in the program's own memory, never in the shared area, so that
// nothing the other side writes can send the kernel's walk elsewhere.
robust_list_head listHead;
robust_list lifeEntry;

} // namespace

int registerLifeWord(Word& word) {
    const auto tid = static_cast<Word>(::gettid());
    std::atomic_ref<Word>(word).store(tid & kIdMask, std::memory_order_release);
    lifeEntry.next = &listHead.list;
    listHead.list.next = &lifeEntry;
    // The kernel finds the word at this distance from the entry.
    listHead.futex_offset = static_cast<long>(reinterpret_cast<std::uintptr_t>(&word) -
                                              reinterpret_cast<std::uintptr_t>(&lifeEntry));
    listHead.list_op_pending = nullptr;
    return ::syscall(SYS_set_robust_list, &listHead, sizeof listHead) == 0 ? 1 : 0;
}

std::optional<turn::Watch> watchLife(Word& word, Word id) {
    std::atomic_ref<Word> life(word);
    Word v = life.load(std::memory_order_acquire);
    // A few tries: the word changes only at the death, or by a peer that
    // breaks the rules, and neither may keep the watcher here.
    for (int tries = 0;; ++tries) {
        if ((v & (kIdMask | kOwnerDied)) != (id & kIdMask)) {
            return std::nullopt;
        }
        if ((v & kWaiters) != 0 || tries == 4) {
            // A peer that keeps changing the word breaks the rules: its
            // death may then go unnoticed, and only the caller's deadline
            // holds.
            return turn::Watch{&word, v};
        }
        if (life.compare_exchange_weak(v, v | kWaiters, std::memory_order_acq_rel,
                                       std::memory_order_acquire)) {
            return turn::Watch{&word, v | kWaiters};
        }
    }
}

} // namespace life
