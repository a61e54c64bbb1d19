/*
 * Fills a record from a span whose type fixes its length.
 */
#include "config_file/config_record.h"

#include <algorithm>

namespace confman {

ConfigRecord::ConfigRecord(std::span<const std::uint8_t, SIZE> bytes) {
    std::copy(bytes.begin(), bytes.end(), bytes_.begin());
}

} // namespace confman
