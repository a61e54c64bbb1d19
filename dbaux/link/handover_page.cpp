/*
 * Packs a hand-over record into its sixteen bytes and back, and finds records and atomic words
 * inside the shared page. putRecord and getRecord copy plain bytes with no ordering of their own,
 * so the turn word must already have settled which side may touch them. encode writes the zero
 * byte, whereas decode passes over it.
 */
#include "dbaux/link/handover_page.h"

#include "common/le_bytes.h"

#include <cassert>
#include <cstring>

namespace dbaux::page {

RecordBytes encode(const Record& record) {
    RecordBytes bytes{};
    le::put8(bytes, kKind, record.kind);
    le::put8(bytes, kZero, 0);
    for (std::size_t i = 0; i < kWordCount; ++i) {
        le::put16(bytes, kWords + 2 * i, record.words[i]);
    }
    return bytes;
}

Record decode(std::span<const std::uint8_t, kRecordSize> bytes) {
    Record record;
    record.kind = le::get8(bytes, kKind);
    for (std::size_t i = 0; i < kWordCount; ++i) {
        record.words[i] = le::get16(bytes, kWords + 2 * i);
    }
    return record;
}

void putRecord(std::span<std::uint8_t> page, std::size_t at, const Record& record) {
    const RecordBytes bytes = encode(record);
    std::memcpy(page.subspan(at, kRecordSize).data(), bytes.data(), bytes.size());
}

Record getRecord(std::span<const std::uint8_t> page, std::size_t at) {
    return decode(page.subspan(at).first<kRecordSize>());
}

namespace {

// The assert vanishes under NDEBUG, so callers must themselves pass the whole page, suitably
// aligned.
turn::Word& wordAt(std::span<std::uint8_t> page, std::size_t at) {
    assert(page.size() == kSize && reinterpret_cast<std::uintptr_t>(page.data() + at) % 4 == 0);
    return *reinterpret_cast<turn::Word*>(page.data() + at);
}

} // namespace

turn::Word& turnWord(std::span<std::uint8_t> page) {
    return wordAt(page, kTurn);
}

turn::Word& lifeWord(std::span<std::uint8_t> page) {
    return wordAt(page, kLife);
}

} // namespace dbaux::page
