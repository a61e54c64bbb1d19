// A record's bytes as a value.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace confman {

// The bytes copied once, with no zero-filling first: a load copies
// thousands of menu records this way.
template <std::size_t N>
std::array<std::uint8_t, N> copyOf(std::span<const std::uint8_t, N> bytes) {
    std::array<std::uint8_t, N> copy; // every byte is written here
    std::memcpy(copy.data(), bytes.data(), N);
    return copy;
}

} // namespace confman
