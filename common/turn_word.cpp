/*
 * Passes a turn between two processes through one shared word and lets the waiting side spin, then
 * sleep in the kernel. Side::handOver swaps in the new turn with the CPU bits and wakes a sleeper
 * only if the old value carried kSleeping. Side::await picks the spin length from the peer's last
 * CPU and leaves the rest to wait, which loops until the turn word changes, the watched word
 * changes or the deadline passes.
 */
#include "common/turn_word.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace turn {

namespace {

void pause() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
}

// This CPU as the word's CPU bits.
Word cpuBits() {
    const int cpu = ::sched_getcpu();
    // Adding 1 keeps CPU 0 apart from "not known": CPU 0 gives 0x10000, CPU 3 gives 0x40000. The
    // upper bound keeps cpu + 1 within 16 bits.
    return cpu >= 0 && cpu < 0xFFFF ? static_cast<Word>(cpu + 1) << kCpuShift : 0;
}

std::atomic_ref<Word> atomic(Word& word) {
    return std::atomic_ref<Word>(word);
}

// The futex calls take an absolute CLOCK_MONOTONIC time, so the deadline is converted, not turned
// into a remaining span. A deadline at or before the clock's epoch becomes zero, which has already
// passed.
timespec monotonic(Deadline deadline) {
    const auto ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch()).count();
    timespec ts{};
    if (ns > 0) {
        ts.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
        ts.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    }
    return ts;
}

// The shared (not process-private) futex operations: the two sides are
// separate processes.
long futexWait(Word& word, Word expected, const timespec* deadline) {
    return ::syscall(SYS_futex, &word, FUTEX_WAIT_BITSET, expected, deadline, nullptr,
                     FUTEX_BITSET_MATCH_ANY);
}

void futexWake(Word& word) {
    ::syscall(SYS_futex, &word, FUTEX_WAKE, 1, nullptr, nullptr, 0);
}

// Sleeps until either word changes. 0 when woken or a word already differed,
// -1 with errno set otherwise (ETIMEDOUT, EINTR, ENOSYS where the kernel has
// no vectored wait).
long futexWaitEither(Word& first, Word firstValue, Word& second, Word secondValue,
                     const timespec* deadline) {
    futex_waitv waiters[2] = {
        {firstValue, reinterpret_cast<std::uintptr_t>(&first), FUTEX_32, 0},
        {secondValue, reinterpret_cast<std::uintptr_t>(&second), FUTEX_32, 0},
    };
    const long r = ::syscall(SYS_futex_waitv, waiters, 2, 0, deadline, CLOCK_MONOTONIC);
    // The vectored wait returns the index of the woken word, so 1 is a success too.
    return r >= 0 ? 0 : r;
}

// Kernels without the vectored wait (or filters that refuse it) get a
// plain wait on the turn word in short slices, with the watched word looked
// at between them.
std::atomic<bool> noVectoredWait{false};
constexpr auto kWatchSlice = std::chrono::milliseconds(10);

Awaited wait(Word& word, Word waiting, const Watch* watch, std::optional<Deadline> deadline,
             int spinPauses) {
    auto turnWord = atomic(word);
    // The CPU bits and kSleeping are masked off: waiting on 2, both 0x30002 and 0x30102 mean keep
    // waiting.
    auto waits = [waiting](Word v) { return ((v & kTurnBits) & ~kSleeping) == waiting; };
    for (int i = 0; i < spinPauses; ++i) {
        const Word v = turnWord.load(std::memory_order_acquire);
        if (!waits(v)) {
            return {Woke::Changed, v};
        }
        pause();
    }
    timespec until{};
    if (deadline) {
        until = monotonic(*deadline);
    }
    for (;;) {
        Word v = turnWord.load(std::memory_order_acquire);
        if (!waits(v)) {
            return {Woke::Changed, v};
        }
        if (watch != nullptr &&
            atomic(*watch->word).load(std::memory_order_acquire) != watch->value) {
            return {Woke::WatchChanged, v};
        }
        // kSleeping must be in the word before the sleep, because handOver makes no wake call
        // without it. If the exchange fails, the word is judged afresh. A hand-over after this
        // point makes the word differ from v, so the kernel refuses to sleep.
        if ((v & kSleeping) == 0) {
            if (!turnWord.compare_exchange_weak(v, v | kSleeping, std::memory_order_acq_rel,
                                                std::memory_order_acquire)) {
                continue;
            }
            v |= kSleeping;
        }
        long r = 0;
        if (watch != nullptr && !noVectoredWait.load(std::memory_order_relaxed)) {
            r = futexWaitEither(word, v, *watch->word, watch->value, deadline ? &until : nullptr);
            // The refusal is remembered for the whole process, so later watched waits go straight
            // to the slices.
            if (r < 0 && (errno == ENOSYS || errno == EPERM || errno == EINVAL)) {
                noVectoredWait.store(true, std::memory_order_relaxed);
                continue;
            }
        } else if (watch != nullptr) {
            Deadline slice = std::chrono::steady_clock::now() + kWatchSlice;
            const bool last = deadline && *deadline <= slice;
            if (last) {
                slice = *deadline;
            }
            const timespec sliceEnd = monotonic(slice);
            r = futexWait(word, v, &sliceEnd);
            // An expired slice only sends the loop round to look at the watched word; the last
            // slice, cut to the deadline, falls through as a real timeout.
            if (r < 0 && errno == ETIMEDOUT && !last) {
                continue;
            }
        } else {
            r = futexWait(word, v, deadline ? &until : nullptr);
        }
        if (r < 0 && errno == ETIMEDOUT) {
            // A hand-over that arrives just as the deadline passes still counts as Changed.
            // Wake-ups and interrupted sleeps loop back to the checks instead.
            v = turnWord.load(std::memory_order_acquire);
            return {waits(v) ? Woke::TimedOut : Woke::Changed, v};
        }
    }
}

} // namespace

Word Side::handOver(Word to) {
    const Word old = atomic(*m_word).exchange(to | cpuBits(), std::memory_order_acq_rel);
    if ((old & kSleeping) != 0) {
        futexWake(*m_word);
    }
    return old;
}

Awaited Side::await(Word waiting, const Watch* watch, std::optional<Deadline> deadline,
                    int spinPauses) {
    // The other side cannot run on this CPU while this side spins on it.
    const bool sameCpu = m_peerCpu != 0 && m_peerCpu == cpuBits();
    const Awaited a = wait(*m_word, waiting, watch, deadline, sameCpu ? 0 : spinPauses);
    // After a timeout or a watch change the word may still hold this side's own CPU bits from its
    // handOver, so only a changed word updates the peer's CPU.
    if (a.how == Woke::Changed) {
        m_peerCpu = a.value & ~kTurnBits;
    }
    return a;
}

} // namespace turn
