/*
 * Turns characters, Alt combinations and leftover escape sequences into kit key codes. The
 * functions keep no state, and an empty result means the input has no key here.
 */
#include "confman/kit/typed_keys.h"

#include "common/cp437.h"
#include "confman/kit/key_codes.h"

namespace kit {

std::optional<int> typedCharacterKey(char32_t c) {
    switch (c) {
    case U'\r':
    case U'\n':
        return key::ENTER;
    case U'\b':
    case 0x7F:
        return key::BACKSPACE;
    case U'\t':
        return key::TAB;
    case 0x1B:
        return key::ESC;
    default:
        break;
    }
    // Enter, Backspace, Tab and Esc were taken by the switch, so what remains is, for example,
    // Ctrl-A as 1.
    if (c < 0x20) {
        return static_cast<int>(c);
    }
    if (const auto byte = cp437::fromUnicode(c)) {
        return static_cast<int>(*byte);
    }
    return std::nullopt;
}

std::optional<int> altKey(char32_t c) {
    if (c >= U'1' && c <= U'9') {
        return key::functionKey(static_cast<int>(c - U'0'));
    }
    if (c == U'0') {
        return key::F10;
    }
    return std::nullopt;
}

std::optional<int> escapeSequenceKey(std::string_view afterEscape) {
    struct Sequence {
        std::string_view bytes;
        int key;
    };
    static constexpr Sequence SEQUENCES[] = {
        {"[1~", key::HOME}, {"[4~", key::END}, {"[7~", key::HOME}, {"[8~", key::END},
        {"[H", key::HOME},  {"[F", key::END},  {"OH", key::HOME},  {"OF", key::END},
    };
    for (const Sequence& s : SEQUENCES) {
        // The whole sequence must match: "[1~" gives Home, but "[1" or "[1;5H" gives nothing.
        if (s.bytes == afterEscape) {
            return s.key;
        }
    }
    return std::nullopt;
}

} // namespace kit
