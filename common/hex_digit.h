// The value of one hexadecimal digit, for the text forms that write bytes
// in hexadecimal (j6host's "\xHH", j6cfg's kept bytes).
#pragma once

namespace hex {

// 0-15 for '0'-'9', 'a'-'f' and 'A'-'F'; -1 for any other character.
constexpr int digitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

static_assert(digitValue('0') == 0 && digitValue('f') == 15 && digitValue('F') == 15 &&
              digitValue('g') == -1);

} // namespace hex
