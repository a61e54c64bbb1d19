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
// The word's values are the two sides' own (any values without kSleeping);
// kSleeping is added by a waiter that goes to sleep, so that the hand-over
// knows to wake it. Nothing here trusts the word: a waiter waits only while
// the word holds exactly the value it waits on, and gives any other value
// back to its caller to judge.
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

// Pause instructions a waiter spins before it sleeps.
constexpr int kSpinPauses = 2000;

// Stores `to` in the word and wakes the other side when it sleeps there.
// Returns the value it replaced, kSleeping included, so the caller can check
// that the turn was its own.
Word handOver(Word& word, Word to);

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
    Word value = 0; // the turn word as last read (kSleeping included)
};

// Waits while the word holds `waiting` (with or without kSleeping): spins
// spinPauses pause instructions, then sleeps on the word until it changes,
// the watched word changes or the deadline passes. No deadline: no limit.
Awaited await(Word& word, Word waiting, const Watch* watch = nullptr,
              std::optional<Deadline> deadline = std::nullopt, int spinPauses = kSpinPauses);

// The value without kSleeping: whose turn it is.
constexpr Word owner(Word value) {
    return value & ~kSleeping;
}

} // namespace turn
