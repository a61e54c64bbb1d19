// The configuration record as its exact 2100 bytes.
//
// ConfigRecord owns the bytes; every field, of the record or of one of its
// sub-records (the seven windows and boxes, the menu box, the banner), is
// read and written through its RecordField (config_record_layout.h) with the
// little-endian helpers, and texts through text_slot.h. Every byte that no
// one writes, including those after a text's terminator, stays as loaded.
#pragma once

#include "config_file/config_record_layout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace confman {

// The whole record. A new record is all zero.
class ConfigRecord {
  public:
    static constexpr std::size_t SIZE = record_layout::SIZE;

    ConfigRecord() = default;
    explicit ConfigRecord(std::span<const std::uint8_t, SIZE> bytes);

    std::span<const std::uint8_t, SIZE> bytes() const { return bytes_; }
    std::span<std::uint8_t, SIZE> bytes() { return bytes_; }

  private:
    std::array<std::uint8_t, SIZE> bytes_{};
};

} // namespace confman
