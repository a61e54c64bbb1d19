// Splitting one fuzz input into the pieces a target needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace fuzz_test {

// Takes bytes off the front of the input; short inputs give what is left.
class InputCursor {
  public:
    InputCursor(const std::uint8_t* data, std::size_t size) : rest_(data, size) {}

    std::span<const std::uint8_t> take(std::size_t count) {
        const std::size_t n = count < rest_.size() ? count : rest_.size();
        const std::span<const std::uint8_t> piece = rest_.first(n);
        rest_ = rest_.subspan(n);
        return piece;
    }

    std::uint16_t word() {
        const auto w = take(2);
        return static_cast<std::uint16_t>((w.size() > 0 ? w[0] : 0) |
                                          ((w.size() > 1 ? w[1] : 0) << 8));
    }

    std::span<const std::uint8_t> rest() const { return rest_; }

  private:
    std::span<const std::uint8_t> rest_;
};

} // namespace fuzz_test
