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
#pragma once

namespace linkbench {

double turnWordRoundTrip(int rounds);
double spinningFutexRoundTrip(int rounds);
double sleepingFutexRoundTrip(int rounds);
double seqpacketRoundTrip(int rounds);

} // namespace linkbench
