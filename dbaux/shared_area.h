// The real-mode address space that the shell and dbaux share: one area of
// 1 MiB in which the far pointer segment:offset designates byte
// segment * 16 + offset. Every far address that dbaux follows is checked
// against the area first; an address whose bytes leave it is never read.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

namespace dbaux {

constexpr std::size_t AREA_SIZE = 0x100000; // 1 MiB: segments 0 to 0xFFFF, as in real mode

struct FarPtr {
    std::uint16_t offset = 0;
    std::uint16_t segment = 0;
    friend bool operator==(const FarPtr&, const FarPtr&) = default;
};

// The byte that a far pointer designates. 0xFFFF:0xFFFF gives 0x10FFEF,
// beyond the area: such pointers are refused by the checks below.
constexpr std::uint32_t linearAddress(FarPtr p) {
    return static_cast<std::uint32_t>(p.segment) * 16u + p.offset;
}

// A view of the shared area. It owns nothing: the program maps the area,
// tests hand in a vector of AREA_SIZE bytes.
class SharedArea {
  public:
    explicit SharedArea(std::span<std::uint8_t> bytes) : bytes_(bytes) {}

    std::span<std::uint8_t> bytes() const { return bytes_; }

    // True when the count bytes starting at p lie inside the area.
    bool contains(FarPtr p, std::size_t count) const {
        const std::size_t start = linearAddress(p);
        return start <= bytes_.size() && count <= bytes_.size() - start;
    }

    // The count bytes at p, or nothing when they leave the area.
    std::optional<std::span<std::uint8_t>> at(FarPtr p, std::size_t count) const {
        if (!contains(p, count)) {
            return std::nullopt;
        }
        return bytes_.subspan(linearAddress(p), count);
    }

    // The bytes from paragraph segment on, count of them; the caller has
    // made sure they lie inside the area.
    std::span<std::uint8_t> segmentBytes(std::uint16_t segment, std::size_t count) const {
        assert(contains(FarPtr{0, segment}, count));
        return bytes_.subspan(static_cast<std::size_t>(segment) * 16u, count);
    }

    // Length of the NUL-terminated string at p, not counting the NUL, or
    // nothing when no NUL comes before the end of the area.
    std::optional<std::size_t> stringLength(FarPtr p) const {
        if (!contains(p, 0)) {
            return std::nullopt;
        }
        const std::uint8_t* from = bytes_.data() + linearAddress(p);
        const void* nul = std::memchr(from, 0, bytes_.size() - linearAddress(p));
        if (nul == nullptr) {
            return std::nullopt;
        }
        return static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - from);
    }

    // Copies count bytes from src to dst; overlapping ranges are copied in
    // the safe direction. Addresses are taken as 32-bit linear addresses,
    // which is what normalising them comes to, without the wrap at 1 MiB. False when either
    // range leaves the area (nothing is copied then).
    bool farCopy(FarPtr dst, FarPtr src, std::size_t count) const;

  private:
    std::span<std::uint8_t> bytes_;
};

} // namespace dbaux
