// Packed-decimal numeric keys (layout in ndx_layout.h).
#pragma once

#include <cstdint>
#include <span>

namespace dbase {

// The value of a numeric key. Only the first 6 bytes count; a shorter key is
// decoded from the bytes present (the missing ones taken as zero).
void numeric_key_decode(double& value, std::span<const std::uint8_t> key);

// Encodes value into area (zeroed first) the way the index expects to find
// it: zero as all bytes zero; otherwise its fixed six-decimal text with the
// leading zeros dropped, digits two to a byte from byte 1 and the exponent
// of the decimal point in byte 0. Digits beyond the area are dropped; values
// whose exponent does not fit 7 bits lie outside the range of the files.
void numeric_key_encode(double value, std::span<std::uint8_t> area);

} // namespace dbase
