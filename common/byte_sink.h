// Where a writer puts bytes, piece by piece and in order: a file being
// written, or a buffer.
#pragma once

#include <cstdint>
#include <span>

namespace confman {

class ByteSink {
  public:
    // Takes the next piece; false when it cannot (the writing stops there).
    virtual bool put(std::span<const std::uint8_t> bytes) = 0;
    // The same for a piece that stays where it is, unchanged, until the
    // writing ends, so that a sink may refer to it instead of copying it.
    virtual bool putLasting(std::span<const std::uint8_t> bytes) { return put(bytes); }

  protected:
    ~ByteSink() = default;
};

} // namespace confman
