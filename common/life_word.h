// A life word: a 32-bit word in shared memory that holds a process's thread
// id for as long as the process lives, and that the kernel changes, waking a
// sleeper, when the process dies, however it dies (an exit, a crash, SIGKILL).
//
// It is a robust futex. The process lists the word with set_robust_list; at
// its death the kernel finds the word still holding the dead thread's id, sets
// kOwnerDied in it and, when kWaiters is set, wakes one process sleeping on
// it. A watcher sets kWaiters before it sleeps, and can then wait on the
// other side's turn word and on its life word at once (turn::Watch): a dead
// peer can no longer leave it asleep.
#pragma once

#include "common/turn_word.h"

#include <optional>

namespace life {

using turn::Word;

constexpr Word kWaiters = 0x80000000;   // a watcher sleeps on the word: wake it at the death
constexpr Word kOwnerDied = 0x40000000; // set by the kernel when the process has died
constexpr Word kIdMask = 0x3FFFFFFF;    // the thread id

// Writes the calling thread's id into the word and makes the word the
// thread's robust futex list. This replaces whatever list the C library
// registered for the thread, which only robust mutexes use: it is meant for
// a single-threaded program that has none (dbaux). 1 when the kernel took
// the list, else 0.
int registerLifeWord(Word& word);

// For a watcher of process `id`: nothing when the word no longer holds that
// id (the process has died, or never took up the word); else sets kWaiters
// and gives the watch to wait with.
std::optional<turn::Watch> watchLife(Word& word, Word id);

} // namespace life
