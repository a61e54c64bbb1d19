/*
 * Runs one ping-pong loop over interchangeable ways of passing a turn between two processes. Each
 * public round-trip function builds its Sides object before roundTrip forks, so the child inherits
 * the shared page or socket pair that carries the turn. Side 0 hands first and side 1 waits first,
 * and both must make the same number of exchanges. The CPU choice is process-wide state, so it has
 * to be made before the ping-pongs it should affect.
 */
#include "bench/link/ping_pong.h"

#include "common/turn_word.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <linux/futex.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace linkbench {

namespace {

using Clock = std::chrono::steady_clock;
constexpr int WARM_UP = 200;

int otherCpu = -1; // where the other side runs; -1: where the system puts it

bool pinTo(pid_t pid, int cpu) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    return ::sched_setaffinity(pid, sizeof set, &set) == 0;
}

// One side's half of a round trip: hand the turn to the other side, then
// wait for it to come back.
struct Sides {
    virtual ~Sides() = default;
    virtual void hand(int side) = 0; // side 0 (this process) or 1 (the child)
    virtual void awaitTurn(int side) = 0;
};

// Runs the ping-pong: the child answers every hand-over of this process.
double roundTrip(Sides& sides, int rounds) {
    const pid_t child = ::fork();
    if (child == 0) {
        // The child inherits this process's affinity, so without this step it would share the
        // parent's pinned CPU.
        if (otherCpu >= 0) {
            pinTo(0, otherCpu);
        }
        // Must equal the parent's two loops together: 300 rounds make 500 exchanges, and a
        // mismatch would leave one side waiting.
        for (int i = 0; i < WARM_UP + rounds; ++i) {
            sides.awaitTurn(1);
            sides.hand(1);
        }
        ::_exit(0);
    }
    // The first wait also covers the child's start and pinning, which must stay out of the timed
    // rounds.
    for (int i = 0; i < WARM_UP; ++i) {
        sides.hand(0);
        sides.awaitTurn(0);
    }
    const auto start = Clock::now();
    for (int i = 0; i < rounds; ++i) {
        sides.hand(0);
        sides.awaitTurn(0);
    }
    const auto elapsed = Clock::now() - start;
    ::waitpid(child, nullptr, 0);
    return std::chrono::duration<double, std::micro>(elapsed).count() / rounds;
}

std::uint32_t* sharedWord() {
    // MAP_SHARED keeps this one page common after the fork; a private mapping would split on the
    // first write and hand-overs would go unseen.
    void* p = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
        std::abort();
    }
    return static_cast<std::uint32_t*>(p);
}

// The value that gives side s the turn. This process (side 0) holds the
// first one.
std::uint32_t turnOf(int side) {
    return static_cast<std::uint32_t>(side + 1);
}

struct TurnWordSides final : Sides {
    std::uint32_t* word = sharedWord();
    TurnWordSides() { *word = turnOf(0); }
    ~TurnWordSides() override { ::munmap(word, 4096); }
    void hand(int side) override { me.handOver(turnOf(1 - side)); }
    void awaitTurn(int side) override { me.await(turnOf(1 - side)); }
    turn::Side me{*word}; // each process has its own copy after the fork
};

// Uses the operations without the PRIVATE flag, because the waiter and the waker are different
// processes.
long futex(std::uint32_t* word, int op, std::uint32_t value) {
    return ::syscall(SYS_futex, word, op, value, nullptr, nullptr, 0);
}

// A futex hand-over written plainly: bit 8 of the word says the waiter sleeps.
struct FutexSides final : Sides {
    // Lies outside the turn values 1 and 2, so masking recovers the turn: 0x101 is side 0's turn
    // with side 1 asleep.
    static constexpr std::uint32_t ASLEEP = 0x100;
    explicit FutexSides(int spin) : spinPauses(spin) { *word = turnOf(0); }
    ~FutexSides() override { ::munmap(word, 4096); }
    void hand(int side) override {
        // One atomic step passes the turn, clears the sleep mark and reveals whether it was set:
        // 0x101 becomes 2, and side 1 is woken.
        const std::uint32_t old = std::atomic_ref<std::uint32_t>(*word).exchange(turnOf(1 - side));
        if ((old & ASLEEP) != 0) {
            futex(word, FUTEX_WAKE, 1);
        }
    }
    void awaitTurn(int side) override {
        std::atomic_ref<std::uint32_t> w(*word);
        for (int i = 0; i < spinPauses; ++i) {
            if (w.load(std::memory_order_acquire) == turnOf(side)) {
                return;
            }
#if defined(__x86_64__) || defined(__i386__)
            _mm_pause();
#endif
        }
        for (;;) {
            std::uint32_t v = w.load(std::memory_order_acquire);
            if ((v & ~ASLEEP) == turnOf(side)) {
                return;
            }
            // A failed exchange means the word changed after the load, perhaps to this side's
            // turn, so it is read again before sleeping.
            if ((v & ASLEEP) == 0 && !w.compare_exchange_strong(v, v | ASLEEP)) {
                continue;
            }
            // The kernel sleeps only while the word still holds this value, so a hand-over just
            // before the call isn't missed; the loop rechecks after every return.
            futex(word, FUTEX_WAIT, v | ASLEEP);
        }
    }
    int spinPauses;
    std::uint32_t* word = sharedWord();
};

// Each side uses its own end of the pair, and a message sent before the other side waits stays
// queued.
struct SeqpacketSides final : Sides {
    SeqpacketSides() {
        if (::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds) != 0) {
            std::abort();
        }
    }
    ~SeqpacketSides() override {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    void hand(int side) override {
        unsigned char message[16] = {1};
        if (::send(fds[side], message, sizeof message, 0) != sizeof message) {
            std::abort();
        }
    }
    void awaitTurn(int side) override {
        unsigned char message[16];
        if (::recv(fds[side], message, sizeof message, 0) != sizeof message) {
            std::abort();
        }
    }
    int fds[2] = {-1, -1};
};

} // namespace

bool pinBothSides(int here, int there) {
    otherCpu = there;
    return pinTo(0, here);
}

bool pinOtherSide(pid_t pid) {
    // With no CPU chosen there is nothing to do, which counts as success.
    return otherCpu < 0 || pinTo(pid, otherCpu);
}

double turnWordRoundTrip(int rounds) {
    TurnWordSides sides;
    return roundTrip(sides, rounds);
}

double spinningFutexRoundTrip(int rounds) {
    FutexSides sides(2000);
    return roundTrip(sides, rounds);
}

double sleepingFutexRoundTrip(int rounds) {
    FutexSides sides(0);
    return roundTrip(sides, rounds);
}

double seqpacketRoundTrip(int rounds) {
    SeqpacketSides sides;
    return roundTrip(sides, rounds);
}

} // namespace linkbench
