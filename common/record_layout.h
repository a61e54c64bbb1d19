// How every fixed layout of bytes (a record in a file, a field of the shared
// block, a page of the link) is described: each field is a RecordField, an
// offset and a size, kept as a constant next to the record, and one
// static_assert checks that the fields tile the record:
//
//   namespace header_layout {
//   inline constexpr layout::RecordField VERSION{0, 1};
//   inline constexpr layout::RecordField RECORD_COUNT{1, 2};
//   inline constexpr std::size_t SIZE = 3;
//   static_assert(layout::fieldsTileRecord({VERSION, RECORD_COUNT}, SIZE));
//   }
//
// Bytes that no one reads get a field of their own, so that a gap or an
// overlap is a compile error, not a quiet shift. The fields are read and
// written through the little-endian helpers (le_bytes.h), never by casting
// the bytes to a struct.
#pragma once

#include <cassert>
#include <cstddef>
#include <initializer_list>
#include <span>

namespace layout {

struct RecordField {
    std::size_t offset;
    std::size_t size;

    // The offset of the first byte after the field.
    constexpr std::size_t end() const { return offset + size; }
};

// True when the fields, in the order given, follow one another without gap
// or overlap from offset 0 and end exactly at recordSize.
constexpr bool fieldsTileRecord(std::initializer_list<RecordField> fields, std::size_t recordSize) {
    std::size_t next = 0;
    for (const RecordField& field : fields) {
        if (field.offset != next || field.size == 0) {
            return false;
        }
        next += field.size;
    }
    return next == recordSize;
}

// Field `inner` of the record that field `outer` holds, in the offsets of
// the record around `outer`.
constexpr RecordField within(RecordField outer, RecordField inner) {
    assert(inner.end() <= outer.size);
    return RecordField{outer.offset + inner.offset, inner.size};
}

// The bytes of field `field` of a record: a text slot or a sub-record,
// which the little-endian helpers do not read as one number.
template <class Byte, std::size_t EXTENT>
constexpr std::span<Byte> bytesOf(std::span<Byte, EXTENT> bytes, RecordField field) {
    assert(field.end() <= bytes.size());
    return std::span<Byte>(bytes).subspan(field.offset, field.size);
}

} // namespace layout
