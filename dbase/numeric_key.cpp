/*
 * Converts between a double and packed decimal, where byte 0 holds the sign in bit 7 and an
 * exponent biased by 64, and each later byte holds two digits. Decoding gathers the digits into
 * one integer and then scales it by tens. Encoding goes through decimal text and takes the
 * exponent from where the point stands among the digits.
 */
#include "dbase/numeric_key.h"

#include "dbase/ndx_layout.h"

#include <algorithm>
#include <charconv>

namespace dbase {

void numeric_key_decode(double& value, std::span<const std::uint8_t> key) {
    std::uint8_t bytes[ndx::NUMERIC_KEY_DECODED] = {};
    std::copy_n(key.begin(), std::min(key.size(), ndx::NUMERIC_KEY_DECODED), bytes);

    int exponent = (bytes[0] & 0x7F) - 64;
    double number = 0.0;
    for (std::size_t i = 1; i < ndx::NUMERIC_KEY_DECODED; ++i) {
        number = number * 100 + (bytes[i] >> 4) * 10 + (bytes[i] & 0x0F);
    }
    // The ten digits read as an integer are d1.d2...d10 x 10^9.
    while (exponent < 9) {
        number /= 10;
        ++exponent;
    }
    while (exponent > 9) {
        number *= 10;
        --exponent;
    }
    value = (bytes[0] & 0x80) ? -number : number;
}

void numeric_key_encode(double value, std::span<std::uint8_t> area) {
    std::fill(area.begin(), area.end(), std::uint8_t{0});
    if (value == 0.0 || area.empty()) {
        return;
    }
    // The fixed six-decimal text of any finite double fits: 309 digits at most.
    char text[400];
    const auto written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    const char* at = text;
    const char* end = written.ec == std::errc() ? written.ptr : text;
    while (at < end && *at == '0') {
        ++at;
    }
    int exponent = 0;
    std::size_t position = 2; // half-bytes: byte 1 high is position 2
    for (; at < end; ++at) {
        if (*at == '.') {
            // For 12.5 the text is 12.500000 and the point comes at position 4, which gives
            // exponent 1 and the bytes 0x41 0x12 0x50.
            exponent = static_cast<int>(position) - 3;
        } else if (*at >= '0' && *at <= '9') {
            const std::size_t byte = position / 2;
            // Digits past the area are dropped but still counted in position, because the exponent
            // depends on every digit before the point.
            if (byte < area.size()) {
                const int digit = *at - '0';
                area[byte] |= static_cast<std::uint8_t>(position % 2 == 0 ? digit << 4 : digit);
            }
            ++position;
        }
    }
    area[0] = static_cast<std::uint8_t>(((exponent + 64) & 0x7F) | (value < 0 ? 0x80 : 0));
}

} // namespace dbase
