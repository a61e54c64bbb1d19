/*
 * Turns segment:offset pointers into views of one byte span. contains is the common bounds test:
 * at, stringLength and farCopy call it first and report a failure in their result, whereas
 * segmentBytes only asserts it.
 */
#include "dbaux/link/shared_area.h"

#include <cassert>
#include <cstring>

namespace dbaux {

bool SharedArea::contains(FarPtr p, std::size_t count) const {
    const std::size_t start = linearAddress(p);
    // Subtracting from the size, instead of adding count to start, keeps a huge count from
    // overflowing. A count of 0 passes even when start equals the size.
    return start <= bytes_.size() && count <= bytes_.size() - start;
}

std::optional<std::span<std::uint8_t>> SharedArea::at(FarPtr p, std::size_t count) const {
    if (!contains(p, count)) {
        return std::nullopt;
    }
    return bytes_.subspan(linearAddress(p), count);
}

std::span<std::uint8_t> SharedArea::segmentBytes(std::uint16_t segment, std::size_t count) const {
    assert(contains(FarPtr{0, segment}, count));
    return bytes_.subspan(static_cast<std::size_t>(segment) * 16u, count);
}

std::optional<std::size_t> SharedArea::stringLength(FarPtr p) const {
    if (!contains(p, 0)) {
        return std::nullopt;
    }
    const std::size_t from = linearAddress(p);
    const void* nul = std::memchr(bytes_.data() + from, 0, bytes_.size() - from);
    if (nul == nullptr) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - (bytes_.data() + from));
}

bool SharedArea::farCopy(FarPtr dst, FarPtr src, std::size_t count) const {
    // Both ranges are checked before a byte moves, so a refused copy leaves dst unchanged.
    if (!contains(dst, count) || !contains(src, count)) {
        return false;
    }
    if (count != 0) {
        // memmove picks the safe direction for overlapping ranges.
        std::memmove(bytes_.data() + linearAddress(dst), bytes_.data() + linearAddress(src), count);
    }
    return true;
}

} // namespace dbaux
