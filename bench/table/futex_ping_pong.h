// The machine's limit for handing control from one process to another and
// back: two processes share a turn word; the one that hands over sets it and
// wakes the other only if that one sleeps, and the waiting one spins on the
// word for a while (2,000 pause instructions) before it sleeps on a futex.
// With no spin at all it shows what waking a sleeping process costs.
#pragma once

#include <cstdint>
#include <sys/types.h>

namespace benchtable {

class FutexPingPong {
  public:
    static constexpr int SPIN_LIMIT = 2000;

    explicit FutexPingPong(int spinLimit = SPIN_LIMIT); // starts the peer process
    ~FutexPingPong();
    FutexPingPong(const FutexPingPong&) = delete;
    FutexPingPong& operator=(const FutexPingPong&) = delete;

    bool started() const { return peer_ > 0; }
    pid_t peer() const { return peer_; }

    // Seconds per round trip (a hand-over to the peer and its hand-back),
    // over count round trips.
    double roundTrip(int count);

  private:
    struct Shared;
    Shared* shared_ = nullptr;
    int spinLimit_;
    pid_t peer_ = -1;
};

} // namespace benchtable
