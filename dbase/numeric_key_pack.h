// The numeric key the index writer stores: packed decimal normalised so that
// the first digit is not 0, made from the exact value rather than a double
// (layout in ndx_layout.h). The reading side's numeric_key_encode, which
// mirrors what dbaux writes back, is a different thing and stays apart.
#pragma once

#include "dbase/decimal_value.h"
#include "dbase/ndx_layout.h"

#include <array>
#include <cstdint>
#include <optional>

namespace dbase {

// Sign and exponent, then ten digits d1..d10 with d1 not 0: 0.25 is 0x3F 0x25
// 0 0 0 0, 1 is 0x40 0x10 ..., -0.5 is 0xBF 0x50 ...; zero is all bytes zero.
// Nothing when the value has a non-zero digit after the tenth (how the
// files round is not known) or its exponent does not fit.
std::optional<std::array<std::uint8_t, ndx::NUMERIC_KEY_DECODED>>
numericKeyPack(DecimalValue value);

} // namespace dbase
