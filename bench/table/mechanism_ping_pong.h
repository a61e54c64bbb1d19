// A bare ping-pong over the link's own hand-over mechanism, without the
// block, the requests or the database: what a round trip through the link
// cannot go below while it uses that mechanism. Today the mechanism is the
// channel of dbaux's link layer (link_channel.h): a sequenced-packet socket
// pair carrying 16-byte messages.
#pragma once

#include <sys/types.h>

namespace benchtable {

class MechanismPingPong {
  public:
    MechanismPingPong(); // starts the peer process
    ~MechanismPingPong();
    MechanismPingPong(const MechanismPingPong&) = delete;
    MechanismPingPong& operator=(const MechanismPingPong&) = delete;

    bool started() const { return peer_ > 0; }

    // Seconds per round trip, over count round trips.
    double roundTrip(int count);

  private:
    int channel_ = -1;
    pid_t peer_ = -1;
};

} // namespace benchtable
