// Border character sets of windows.
//
// A set is one leading byte followed by six code page 437 characters:
// horizontal line, vertical line, top-left, top-right, bottom-right and
// bottom-left corner. The leading byte is carried as the set gives it; the
// border is drawn in the window's border attribute. A set whose six
// characters are all zero means no border at all.
#pragma once

#include <array>
#include <cstdint>

namespace kit {

struct BorderSet {
    std::uint8_t lead = 0;
    std::array<std::uint8_t, 6> chars{};

    enum Piece { HORIZONTAL, VERTICAL, TOP_LEFT, TOP_RIGHT, BOTTOM_RIGHT, BOTTOM_LEFT };

    bool none() const {
        for (std::uint8_t c : chars) {
            if (c != 0) {
                return false;
            }
        }
        return true;
    }
    std::uint8_t operator[](Piece piece) const { return chars[piece]; }
    bool operator==(const BorderSet&) const = default;
};

inline constexpr BorderSet BORDER_NONE{0, {0, 0, 0, 0, 0, 0}};
inline constexpr BorderSet BORDER_SINGLE{7, {0xC4, 0xB3, 0xDA, 0xBF, 0xD9, 0xC0}}; // ─ │ ┌ ┐ ┘ └
inline constexpr BorderSet BORDER_DOUBLE{7, {0xCD, 0xBA, 0xC9, 0xBB, 0xBC, 0xC8}}; // ═ ║ ╔ ╗ ╝ ╚
inline constexpr BorderSet BORDER_SOLID{7, {' ', ' ', ' ', ' ', ' ', ' '}};

} // namespace kit
