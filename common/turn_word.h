// A turn word: one 32-bit word in memory that two processes share and that
// says whose turn it is to run. The side that runs hands the turn over by
// storing the other side's value; the side that waits spins on the word for
// a moment and then sleeps on it as a futex.
//
// Why spin first: waking a process that sleeps on another core costs tens of
// microseconds, while a peer that answers at once does so in well under one.
// kSpinPauses pause instructions (about 46 us on the machine the link was
// measured on, close to what one sleep and wake-up costs there) catch every
// quick answer; a slow one costs the spin and then a wake-up, at most twice
// the best possible wait.
//
// Why not always: a peer that runs on the waiter's own CPU cannot run while
// the waiter spins, and every hand-over would cost the whole spin. So each
// hand-over also records the CPU it was made on, and a waiter whose peer last
// handed over from the waiter's own CPU sleeps at once.
//
// The word:
//
//   BITS    MEANING
//   0-7     the side whose turn it is (the two sides' own values, not 0)
//   8       kSleeping: the waiting side sleeps on the word; the hand-over wakes it
//   9-15    0
//   16-31   the CPU the last hand-over was made on, plus 1 (0: not known)
//
// Nothing here trusts the word: a waiter waits only while bits 0-15 hold
// exactly the value it waits on (with or without kSleeping), and gives any
// other value back to its caller to judge. The CPU bits only choose between
// spinning and sleeping.
//
// The word must be 4-byte aligned and lie in memory both processes map
// MAP_SHARED (the futex is a shared one).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace turn {

using Word = std::uint32_t;
using Deadline = std::chrono::steady_clock::time_point;

// Added to the waited-on value by a waiter that sleeps.
constexpr Word kSleeping = 0x100;
constexpr Word kTurnBits = 0xFFFF; // the side and kSleeping; the rest is the CPU
constexpr int kCpuShift = 16;

// Pause instructions a waiter spins before it sleeps.
constexpr int kSpinPauses = 2000;

// The side whose turn a value gives (kSleeping and the CPU taken off).
constexpr Word owner(Word value) {
    return value & kTurnBits & ~kSleeping;
}

// A second word whose change also ends a wait: the other side's life word
// (life_word.h), which the kernel changes when that process dies.
struct Watch {
    Word* word = nullptr;
    Word value = 0; // the wait goes on while the word holds this
};

enum class Woke {
    Changed,      // the word no longer holds the waited-on value
    WatchChanged, // the watched word no longer holds its value
    TimedOut,     // the deadline passed first
};

struct Awaited {
    Woke how = Woke::Changed;
    Word value = 0; // the turn word as last read
};

// One side's use of a turn word.
class Side {
  public:
    explicit Side(Word& word) : m_word(&word) {}

    // Stores `to` (with this CPU) in the word and wakes the other side when
    // it sleeps there. Returns the value it replaced, so the caller can check
    // that the turn was its own.
    Word handOver(Word to);

    // Waits while the word gives the turn to `waiting` (the other side):
    // spins spinPauses pause instructions, unless the other side last ran on
    // this CPU, then sleeps on the word until it changes, the watched word
    // changes or the deadline passes. No deadline: no limit.
    Awaited await(Word waiting, const Watch* watch = nullptr,
                  std::optional<Deadline> deadline = std::nullopt, int spinPauses = kSpinPauses);

    Word& word() const { return *m_word; }

  private:
    Word* m_word;
    Word m_peerCpu = 0; // the CPU bits of the other side's last hand-over
};

} // namespace turn
