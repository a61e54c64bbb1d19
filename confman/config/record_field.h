// A field of a fixed-size record: where it lies and how many bytes it takes.
#pragma once

#include <cstddef>
#include <initializer_list>

namespace confman {

struct RecordField {
    std::size_t offset;
    std::size_t size;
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

} // namespace confman
