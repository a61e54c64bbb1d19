/*
 * Measures how fast two processes can pass control back and forth through one word of shared
 * memory. The constructor maps the memory and starts a peer that answers each PEER turn by setting
 * HOST; roundTrip plays the other side, and the destructor sends STOP. A waiting side spins first
 * and then sleeps on the futex, and the sleepers count spares the wake call when nobody sleeps.
 */
#include "bench/table/futex_ping_pong.h"

#include "bench/table/process_run.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <csignal>
#include <linux/futex.h>
#include <new>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace benchtable {

namespace {

constexpr std::uint32_t HOST = 0;
constexpr std::uint32_t PEER = 1;
constexpr std::uint32_t STOP = 2; // the peer's turn, to end

void cpuPause() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
}

// Shared between processes: no FUTEX_PRIVATE_FLAG.
void futexWait(std::atomic<std::uint32_t>& word, std::uint32_t expected) {
    ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAIT, expected, nullptr,
              nullptr, 0);
}

void futexWake(std::atomic<std::uint32_t>& word) {
    ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAKE, INT_MAX, nullptr,
              nullptr, 0);
}

} // namespace

struct FutexPingPong::Shared {
    std::atomic<std::uint32_t> turn{HOST};
    std::atomic<std::uint32_t> sleepers{0};

    void handOver(std::uint32_t to) {
        // The turn is stored before sleepers is read, while a waiter raises sleepers before it
        // reads the turn again. Both use the default sequentially consistent order, so at least
        // one side sees the other and no wake-up is lost.
        turn.store(to);
        if (sleepers.load() != 0) {
            futexWake(turn);
        }
    }

    // Waits until the turn is no longer `other`; returns the turn.
    std::uint32_t waitWhile(std::uint32_t other, int spinLimit) {
        // A limit of 0 skips the loop, so the waiter goes straight to the sleeping path.
        for (int i = 0; i < spinLimit; ++i) {
            const std::uint32_t now = turn.load(std::memory_order_acquire);
            if (now != other) {
                return now;
            }
            cpuPause();
        }
        sleepers.fetch_add(1);
        std::uint32_t now;
        // The loop checks again because a futex wait can return early, for instance on a signal.
        // If the turn changes just before the call, the kernel sees a value other than the
        // expected one and returns at once.
        while ((now = turn.load()) == other) {
            futexWait(turn, other);
        }
        sleepers.fetch_sub(1);
        return now;
    }
};

// An atomic built on a lock would not work between processes, and the futex call needs the plain
// 32-bit word.
static_assert(std::atomic<std::uint32_t>::is_always_lock_free);

FutexPingPong::FutexPingPong(int spinLimit) : spinLimit_(spinLimit) {
    // The mapping is made before the peer starts and is shared, so both processes see the same
    // turn.
    void* memory =
        ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        return;
    }
    shared_ = new (memory) Shared;
    peer_ = startPeer(
        [](void* context) {
            const FutexPingPong& self = *static_cast<const FutexPingPong*>(context);
            while (self.shared_->waitWhile(HOST, self.spinLimit_) != STOP) {
                self.shared_->handOver(HOST);
            }
        },
        this);
}

FutexPingPong::~FutexPingPong() {
    if (peer_ > 0) {
        // The peer is waiting for the turn to leave HOST; STOP ends its loop, and it is reaped
        // before the memory goes.
        shared_->handOver(STOP);
        ::waitpid(peer_, nullptr, 0);
    }
    if (shared_ != nullptr) {
        shared_->~Shared();
        ::munmap(shared_, sizeof(Shared));
    }
}

// Call it only when started() is true and with a count above 0. Each pass ends with the turn back
// at HOST, ready for the next one or for STOP.
double FutexPingPong::roundTrip(int count) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        shared_->handOver(PEER);
        shared_->waitWhile(PEER, spinLimit_);
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / count;
}

} // namespace benchtable
