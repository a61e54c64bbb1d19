// What the host learns from one request: how it ended, the status and the
// results dbaux handed back, and the services it called on the way.
#pragma once

#include "shell_link/host_layout.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace j6host {

// A result value: 16-bit or 4-byte integer, real, or text (code page 437).
using Value = std::variant<std::int16_t, std::int32_t, float, std::string>;

struct Result {
    int slot = 0;
    std::uint8_t type = 0;
    std::optional<Value> value; // none: the pointer left the area, or no such type
    Far at;
};

// A service call other than 1 (show text), as the host saw it.
struct ServiceCall {
    std::uint8_t code = 0;
    std::vector<std::uint16_t> words;
    friend bool operator==(const ServiceCall&, const ServiceCall&) = default;
};

enum class Outcome {
    HANDED_BACK,   // dbaux called the return entry: status, count and results hold
    PROGRAM_ENDED, // dbaux ended with a return code (the end request, a fatal report)
    ABORTED,       // dbaux raised the abort (status 17 in the block)
    DIED,          // dbaux ended without a word, or was killed
    TIMED_OUT,     // dbaux did not hand the request back in time; it was ended
    LINK_ERROR,    // dbaux could not be started, or broke the link; it was stopped
    NOT_SENT,      // the request could not be laid out in the block; dbaux was not run
};

struct Reply {
    Outcome outcome = Outcome::LINK_ERROR;
    std::uint8_t status = 0;        // the block's status byte
    std::uint8_t count = 0;         // the block's count byte (meaningful after a hand-back)
    std::vector<Result> results;    // slots with the mark clear, in slot order
    std::vector<std::string> shown; // texts shown through service 1, code page 437
    std::vector<ServiceCall> services;
    int returnCode = -1; // PROGRAM_ENDED: the return code dbaux gave
    std::string error;   // DIED, TIMED_OUT, LINK_ERROR, NOT_SENT: what happened
};

} // namespace j6host
