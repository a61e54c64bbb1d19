// Reading and writing one field of a record's bytes through its RecordField.
#pragma once

#include "common/le_bytes.h"
#include "common/record_layout.h"
#include "config_file/text_slot.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace confman::field {

using layout::RecordField;

// The two colours of a colour-pair field: foreground first, then background.
struct ColorPair {
    std::uint8_t fore = 0;
    std::uint8_t back = 0;
    bool operator==(const ColorPair&) const = default;
};

// A record's bytes as a value, copied once (no zero-filling first).
template <std::size_t N>
std::array<std::uint8_t, N> copyOf(std::span<const std::uint8_t, N> bytes) {
    // Left uninitialised on purpose; the memcpy below fills all N bytes, as the span's fixed
    // length guarantees.
    std::array<std::uint8_t, N> copy; // every byte is written here
    std::memcpy(copy.data(), bytes.data(), N);
    return copy;
}

// The result is a view into the caller's bytes, valid as long as they are. A field may end exactly
// at the end of the record: offset 4 with size 2 needs 6 bytes. The assert is the only bounds
// check, and builds with NDEBUG drop it.
inline std::span<const std::uint8_t> slot(std::span<const std::uint8_t> bytes, RecordField f) {
    assert(f.offset + f.size <= bytes.size());
    return bytes.subspan(f.offset, f.size);
}
// The writable twin: what is written through the result changes the record itself.
inline std::span<std::uint8_t> slot(std::span<std::uint8_t> bytes, RecordField f) {
    assert(f.offset + f.size <= bytes.size());
    return bytes.subspan(f.offset, f.size);
}

// The size assert catches a word field passed by mistake, which would otherwise give just one of
// its two bytes.
inline std::uint8_t getByte(std::span<const std::uint8_t> bytes, RecordField f) {
    assert(f.size == 1);
    return le::get8(bytes, f.offset);
}
inline void putByte(std::span<std::uint8_t> bytes, RecordField f, std::uint8_t value) {
    assert(f.size == 1);
    le::put8(bytes, f.offset, value);
}

// Signed: a word with all bits set reads as -1.
inline std::int16_t getWord(std::span<const std::uint8_t> bytes, RecordField f) {
    assert(f.size == 2);
    return le::getS16(bytes, f.offset);
}
inline void putWord(std::span<std::uint8_t> bytes, RecordField f, std::int16_t value) {
    assert(f.size == 2);
    le::putS16(bytes, f.offset, value);
}

// The same two bytes as getWord but unsigned, for words used as flags: all bits set reads as
// 65535, so the top bit is not taken for a sign.
inline std::uint16_t getBits(std::span<const std::uint8_t> bytes, RecordField f) {
    assert(f.size == 2);
    return le::get16(bytes, f.offset);
}
inline void putBits(std::span<std::uint8_t> bytes, RecordField f, std::uint16_t value) {
    assert(f.size == 2);
    le::put16(bytes, f.offset, value);
}

// Read as two single bytes, not as a word, so the order of the colours is fixed by their offsets.
inline ColorPair getColors(std::span<const std::uint8_t> bytes, RecordField f) {
    assert(f.size == 2);
    return {le::get8(bytes, f.offset), le::get8(bytes, f.offset + 1)};
}
inline void putColors(std::span<std::uint8_t> bytes, RecordField f, ColorPair colors) {
    assert(f.size == 2);
    le::put8(bytes, f.offset, colors.fore);
    le::put8(bytes, f.offset + 1, colors.back);
}

inline std::string getRecordText(std::span<const std::uint8_t> bytes, RecordField f) {
    return readRecordText(slot(bytes, f));
}
// slot limits the write to this field, and the result of writeRecordText is handed on for the
// caller to check.
inline bool putRecordText(std::span<std::uint8_t> bytes, RecordField f, std::string_view text) {
    return writeRecordText(slot(bytes, f), text);
}

// Menu texts have their own reader and writer, separate from those for record texts; a field must
// be read and written by the same kind.
inline std::string getMenuText(std::span<const std::uint8_t> bytes, RecordField f) {
    return readMenuText(slot(bytes, f));
}
inline bool putMenuText(std::span<std::uint8_t> bytes, RecordField f, std::string_view text) {
    return writeMenuText(slot(bytes, f), text);
}

} // namespace confman::field
