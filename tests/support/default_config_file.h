// The configuration file of the built-in defaults, for tests that compare a
// file with it.
#pragma once

#include <cstdint>
#include <vector>

namespace test_support {

// The bytes that saveConfiguration writes for an image of the built-in
// defaults (setDefaultConfiguration), saved into a directory of their own.
std::vector<std::uint8_t> defaultFileBytes();

} // namespace test_support
