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

  protected:
    ~ByteSink() = default;
};

} // namespace confman
