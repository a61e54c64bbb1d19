#include "dbaux/link/shared_area.h"

#include <cassert>
#include <cstring>

namespace dbaux {

bool SharedArea::contains(FarPtr p, std::size_t count) const {
    const std::size_t start = linearAddress(p);
    return start <= m_bytes.size() && count <= m_bytes.size() - start;
}

std::optional<std::span<std::uint8_t>> SharedArea::at(FarPtr p, std::size_t count) const {
    if (!contains(p, count)) {
        return std::nullopt;
    }
    return m_bytes.subspan(linearAddress(p), count);
}

std::span<std::uint8_t> SharedArea::segmentBytes(std::uint16_t segment, std::size_t count) const {
    assert(contains(FarPtr{0, segment}, count));
    return m_bytes.subspan(static_cast<std::size_t>(segment) * 16u, count);
}

std::optional<std::size_t> SharedArea::stringLength(FarPtr p) const {
    if (!contains(p, 0)) {
        return std::nullopt;
    }
    const std::size_t from = linearAddress(p);
    const void* nul = std::memchr(m_bytes.data() + from, 0, m_bytes.size() - from);
    if (nul == nullptr) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) -
                                    (m_bytes.data() + from));
}

int SharedArea::farCopy(FarPtr dst, FarPtr src, std::size_t count) const {
    if (!contains(dst, count) || !contains(src, count)) {
        return 0;
    }
    if (count != 0) {
        // memmove picks the safe direction for overlapping ranges.
        std::memmove(m_bytes.data() + linearAddress(dst), m_bytes.data() + linearAddress(src),
                     count);
    }
    return 1;
}

} // namespace dbaux
