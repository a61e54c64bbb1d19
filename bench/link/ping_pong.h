// Bare ping-pongs between this process and a forked child, the yardsticks of
// the link's hand-over: each runs `rounds` round trips after a warm-up and
// returns the mean time of one, in microseconds.
//
//   turnWordRoundTrip       the link's own hand-over (common/turn_word.h)
//   spinningFutexRoundTrip  the machine's limit: a plain spin of 2000 pause
//                           instructions on a shared word, then a futex sleep
//   sleepingFutexRoundTrip  a futex hand-over that sleeps at once
//   seqpacketRoundTrip      16-byte messages over a SOCK_SEQPACKET socket pair
//
// The spinning futex is written here from scratch, not with the link's
// code, so that it measures the machine and not the link.
//
// Where the two processes run changes every figure (two cores that share a
// cache pass a line several times faster than two that do not), so a
// comparison pins both sides first: this process to one CPU and the child
// to another, the same two for every figure (pinBothSides).
#pragma once

#include <sys/types.h>

namespace linkbench {

// Pins this process to CPU `here` and, from now on, every ping-pong child
// to CPU `there`. False when the system refuses.
bool pinBothSides(int here, int there);

// Pins another process (a dbaux this process started) to the child's CPU.
bool pinOtherSide(pid_t pid);

double turnWordRoundTrip(int rounds);
double spinningFutexRoundTrip(int rounds);
double sleepingFutexRoundTrip(int rounds);
double seqpacketRoundTrip(int rounds);

} // namespace linkbench
