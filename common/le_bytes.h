// Little-endian field access over byte spans.
//
// Every on-disk and in-block number goes through these helpers: records are
// never cast to packed structs, so layout and byte order stay explicit and the
// code does not depend on the host's alignment or endianness. An offset that
// does not fit the span is a programming error (the offsets are constants next
// to each record), so it is caught by assert, not reported as a file fault.
// Each helper also takes a record's field (record_layout.h), whose size must
// be the helper's width.
#pragma once

#include "common/record_layout.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>

namespace le {

inline std::uint8_t get8(std::span<const std::uint8_t> bytes, std::size_t offset) {
    assert(offset + 1 <= bytes.size());
    return bytes[offset];
}

inline std::uint16_t get16(std::span<const std::uint8_t> bytes, std::size_t offset) {
    assert(offset + 2 <= bytes.size());
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

inline std::int16_t getS16(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::int16_t>(get16(bytes, offset));
}

inline std::uint32_t get32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    assert(offset + 4 <= bytes.size());
    return static_cast<std::uint32_t>(bytes[offset]) |
           (static_cast<std::uint32_t>(bytes[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[offset + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
}

inline void put8(std::span<std::uint8_t> bytes, std::size_t offset, std::uint8_t value) {
    assert(offset + 1 <= bytes.size());
    bytes[offset] = value;
}

inline void put16(std::span<std::uint8_t> bytes, std::size_t offset, std::uint16_t value) {
    assert(offset + 2 <= bytes.size());
    bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

inline void putS16(std::span<std::uint8_t> bytes, std::size_t offset, std::int16_t value) {
    put16(bytes, offset, static_cast<std::uint16_t>(value));
}

inline void put32(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value) {
    assert(offset + 4 <= bytes.size());
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
    }
}

inline std::uint8_t get8(std::span<const std::uint8_t> bytes, layout::RecordField field) {
    assert(field.size == 1);
    return get8(bytes, field.offset);
}

inline std::uint16_t get16(std::span<const std::uint8_t> bytes, layout::RecordField field) {
    assert(field.size == 2);
    return get16(bytes, field.offset);
}

inline std::int16_t getS16(std::span<const std::uint8_t> bytes, layout::RecordField field) {
    assert(field.size == 2);
    return getS16(bytes, field.offset);
}

inline std::uint32_t get32(std::span<const std::uint8_t> bytes, layout::RecordField field) {
    assert(field.size == 4);
    return get32(bytes, field.offset);
}

inline void put8(std::span<std::uint8_t> bytes, layout::RecordField field, std::uint8_t value) {
    assert(field.size == 1);
    put8(bytes, field.offset, value);
}

inline void put16(std::span<std::uint8_t> bytes, layout::RecordField field, std::uint16_t value) {
    assert(field.size == 2);
    put16(bytes, field.offset, value);
}

inline void putS16(std::span<std::uint8_t> bytes, layout::RecordField field, std::int16_t value) {
    assert(field.size == 2);
    putS16(bytes, field.offset, value);
}

inline void put32(std::span<std::uint8_t> bytes, layout::RecordField field, std::uint32_t value) {
    assert(field.size == 4);
    put32(bytes, field.offset, value);
}

} // namespace le
