#include "common/cp437.h"

#include <array>

namespace cp437 {
namespace {

// Screen glyphs of bytes 0x00-0x1F; 0x00 shows as a blank cell.
constexpr std::array<char32_t, 32> LOW_GLYPHS = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

constexpr char32_t DELETE_GLYPH = 0x2302; // byte 0x7F

// Bytes 0x80-0xFF.
constexpr std::array<char32_t, 128> HIGH_GLYPHS = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Characters commonly typed for a code page 437 glyph that has another code point.
struct Alias {
    char32_t unicode;
    std::uint8_t byte;
};
// These serve the way in only, so an alias does not survive a round trip: U+2126 becomes 0xEA,
// which comes back as U+03A9.
constexpr std::array<Alias, 5> ALIASES = {{
    {0x03B2, 0xE1}, // Greek small beta for sharp s
    {0x03BC, 0xE6}, // Greek small mu for micro sign
    {0x2126, 0xEA}, // ohm sign for capital omega
    {0x2211, 0xE4}, // n-ary summation for capital sigma
    {0x2205, 0xED}, // empty set for small phi
}};

} // namespace

char32_t toUnicode(std::uint8_t b, Controls controls) {
    if (b < 0x20) {
        return controls == Controls::AS_CONTROLS ? char32_t{b} : LOW_GLYPHS[b];
    }
    if (b == 0x7F) {
        return controls == Controls::AS_CONTROLS ? char32_t{0x7F} : DELETE_GLYPH;
    }
    if (b < 0x80) {
        return char32_t{b};
    }
    return HIGH_GLYPHS[b - 0x80];
}

std::optional<std::uint8_t> fromUnicode(char32_t c) {
    if (c < 0x80) {
        return static_cast<std::uint8_t>(c);
    }
    // Entry 0 is the space, which has already returned as 0x20 above, so the search starts at 1.
    for (std::size_t i = 1; i < LOW_GLYPHS.size(); ++i) {
        if (LOW_GLYPHS[i] == c) {
            return static_cast<std::uint8_t>(i);
        }
    }
    if (c == DELETE_GLYPH) {
        return std::uint8_t{0x7F};
    }
    for (std::size_t i = 0; i < HIGH_GLYPHS.size(); ++i) {
        if (HIGH_GLYPHS[i] == c) {
            return static_cast<std::uint8_t>(0x80 + i);
        }
    }
    for (const Alias& alias : ALIASES) {
        if (alias.unicode == c) {
            return alias.byte;
        }
    }
    return std::nullopt;
}

void appendUtf8(std::string& out, char32_t c) {
    auto put = [&out](unsigned v) { out.push_back(static_cast<char>(v)); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | (c >> 6));
        put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // The lead byte tells the length and takes the top bits, and each later byte takes six
        // more: U+2588 gives E2 96 88.
        put(0xE0 | (c >> 12));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | (c >> 18));
        put(0x80 | ((c >> 12) & 0x3F));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    }
}

namespace {

// Bytes that stand for themselves in UTF-8: in text every byte below 0x80;
// on a screen the control bytes and 0x7F are glyphs of their own.
bool isItself(std::uint8_t b, Controls controls) {
    return controls == Controls::AS_CONTROLS ? b < 0x80 : b >= 0x20 && b < 0x7F;
}

} // namespace

void appendToUtf8(std::string& out, std::string_view bytes, Controls controls) {
    out.reserve(out.size() + bytes.size());
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        // Most texts are plain ASCII: each run of it is copied whole.
        const std::size_t start = pos;
        while (pos < bytes.size() && isItself(static_cast<std::uint8_t>(bytes[pos]), controls)) {
            ++pos;
        }
        out.append(bytes.data() + start, pos - start);
        if (pos < bytes.size()) {
            appendUtf8(out, toUnicode(static_cast<std::uint8_t>(bytes[pos++]), controls));
        }
    }
}

std::string toUtf8(std::string_view bytes, Controls controls) {
    std::string out;
    appendToUtf8(out, bytes, controls);
    return out;
}

std::string toUtf8(std::span<const std::uint8_t> bytes, Controls controls) {
    return toUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                  controls);
}

// pos must be inside text on entry. It moves past what was read, by at least one byte even on
// failure, so a caller that loops still advances.
std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& pos) {
    const auto byteAt = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byteAt(pos++);
    if (lead < 0x80) {
        return char32_t{lead};
    }
    int extra = 0;
    char32_t c = 0;
    // The smallest value that needs this length, used to refuse overlong forms: C0 80 decodes to
    // 0, which is below 0x80.
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        c = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        c = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        c = lead & 0x07;
        least = 0x10000;
    } else {
        return std::nullopt;
    }
    for (int i = 0; i < extra; ++i) {
        // A byte that does not continue the character is left unread, so pos rests on it.
        if (pos >= text.size() || (byteAt(pos) & 0xC0) != 0x80) {
            return std::nullopt;
        }
        c = (c << 6) | (byteAt(pos++) & 0x3F);
    }
    // Surrogate halves are not characters by themselves, and Unicode ends at 0x10FFFF.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return std::nullopt;
    }
    return c;
}

namespace {

// Hands the code page 437 bytes of utf8 to put, a run at a time; false,
// with the index of the first byte that is not valid UTF-8 or begins a
// character that code page 437 lacks, when there is one.
template <typename Put>
bool convertFromUtf8(std::string_view utf8, std::size_t* badIndex, Put put) {
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::size_t start = pos;
        // ASCII is its own byte: each run of it is copied whole.
        while (pos < utf8.size() && static_cast<unsigned char>(utf8[pos]) < 0x80) {
            ++pos;
        }
        put(utf8.substr(start, pos - start));
        if (pos == utf8.size()) {
            break;
        }
        const std::size_t at = pos;
        const std::optional<char32_t> c = decodeUtf8(utf8, pos);
        const std::optional<std::uint8_t> b = c ? fromUnicode(*c) : std::nullopt;
        if (!b) {
            if (badIndex != nullptr) {
                *badIndex = at;
            }
            return false;
        }
        const char byte = static_cast<char>(*b);
        put(std::string_view(&byte, 1));
    }
    return true;
}

} // namespace

bool fromUtf8(std::string_view utf8, std::vector<std::uint8_t>& out, std::size_t* badIndex) {
    return convertFromUtf8(utf8, badIndex, [&out](std::string_view bytes) {
        out.insert(out.end(), bytes.begin(), bytes.end());
    });
}

bool appendFromUtf8(std::string& out, std::string_view utf8, std::size_t* badIndex) {
    return convertFromUtf8(utf8, badIndex, [&out](std::string_view bytes) { out += bytes; });
}

} // namespace cp437
