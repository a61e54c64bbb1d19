// Letter case of the ASCII letters only, as names of files and fields, key
// texts and typed answers compare: every other byte, the letters of code
// page 437 from 128 on among them, stays as it is.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace ascii {

constexpr char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = upper(c);
    }
    return out;
}

inline bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return upper(x) == upper(y); });
}

} // namespace ascii
