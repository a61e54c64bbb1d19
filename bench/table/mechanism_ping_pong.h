// A bare ping-pong over the link's own hand-over mechanism, without the
// block, the requests or the database: what a round trip through the link
// cannot go below while it uses that mechanism. The mechanism is the link's
// turn word (common/turn_word.h): a word in a shared page that the waiting
// side spins on, then sleeps on as a futex.
#pragma once

#include "common/turn_word.h"

#include <sys/types.h>

namespace benchtable {

class MechanismPingPong {
  public:
    MechanismPingPong(); // starts the peer process
    ~MechanismPingPong();
    MechanismPingPong(const MechanismPingPong&) = delete;
    MechanismPingPong& operator=(const MechanismPingPong&) = delete;

    bool started() const { return peer_ > 0; }
    pid_t peer() const { return peer_; }

    // Seconds per round trip, over count round trips.
    double roundTrip(int count);

  private:
    turn::Word* word_ = nullptr;
    pid_t peer_ = -1;
};

} // namespace benchtable
