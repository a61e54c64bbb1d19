// The host's side of the hand-over page: it writes its record and gives
// dbaux the turn, and waits for the turn to come back with dbaux's record,
// for dbaux's death (its life word) or for a deadline, whichever comes first.
#pragma once

#include "common/turn_word.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <sys/types.h>

namespace j6host {

using Words = std::array<std::uint16_t, 7>;

struct Handed {
    enum class What {
        RECORD,      // the turn came back: kind and words hold dbaux's record
        DIED,        // dbaux's life word says it has died (or it never took it up)
        TIMED_OUT,   // the deadline came first
        OUT_OF_TURN, // the turn word holds a value that is neither side's
    } what = What::RECORD;
    std::uint8_t kind = 0;
    Words words{};
    std::uint32_t turn = 0; // the turn word as last read
};

class HostHandover {
  public:
    explicit HostHandover(std::span<std::uint8_t> page);

    // Before dbaux starts: the turn is dbaux's (the first request is in
    // place) and no life word is set.
    void prepareStart();

    // Writes the host's record and gives dbaux the turn. False when the turn
    // was not the host's to give (dbaux changed the word while the host ran).
    bool give(std::uint8_t kind, const Words& words);

    // Waits for the turn to come back.
    Handed take(pid_t dbaux, std::optional<turn::Deadline> deadline);

    // True while dbaux's life word holds its id: it took up the link and lives.
    bool alive(pid_t dbaux);

  private:
    turn::Word& turnWord();
    turn::Word& lifeWord();
    Handed record(std::uint32_t turnValue) const;

    std::span<std::uint8_t> page_;
    turn::Side turn_;
};

} // namespace j6host
