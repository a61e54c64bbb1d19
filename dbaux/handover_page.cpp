/*
 * Converts hand-over records to and from their 16 bytes and gives access to the two shared words
 * of the page. putRecord and getRecord go through encode and decode, so callers work on their own
 * copy of a record. turnWord and lifeWord instead return references into the page, which must stay
 * mapped while they are used.
 */
#include "dbaux/handover_page.h"

#include "common/le_bytes.h"

#include <cassert>
#include <cstring>

namespace dbaux::page {

namespace record_at = handover_record_layout;

RecordBytes encode(const Record& record) {
    RecordBytes bytes{};
    le::put8(bytes, record_at::KIND, record.kind);
    le::put8(bytes, record_at::ZERO, 0);
    for (std::size_t i = 0; i < WORD_COUNT; ++i) {
        // Word 6 lands at 2 + 12 = 14 and fills the last two of the 16 bytes.
        le::put16(bytes, record_at::WORDS.offset + 2 * i, record.words[i]);
    }
    return bytes;
}

// The kind is taken over unchecked and the zero byte is not looked at, so judging the record is
// left to the caller.
Record decode(std::span<const std::uint8_t, record_at::SIZE> bytes) {
    Record record;
    record.kind = le::get8(bytes, record_at::KIND);
    for (std::size_t i = 0; i < WORD_COUNT; ++i) {
        record.words[i] = le::get16(bytes, record_at::WORDS.offset + 2 * i);
    }
    return record;
}

void putRecord(std::span<std::uint8_t> page, layout::RecordField where, const Record& record) {
    assert(where.size == record_at::SIZE);
    const RecordBytes bytes = encode(record);
    std::memcpy(page.subspan(where.offset, where.size).data(), bytes.data(), bytes.size());
}

Record getRecord(std::span<const std::uint8_t> page, layout::RecordField where) {
    assert(where.size == record_at::SIZE);
    return decode(page.subspan(where.offset).first<record_at::SIZE>());
}

namespace {

// The turn and life words are read and written atomically in the machine's
// byte order (turn_word.h), which is why they are the page's only fields
// not accessed through le_bytes.h.
turn::Word& wordAt(std::span<std::uint8_t> page, layout::RecordField field) {
    static_assert(sizeof(turn::Word) == page_layout::TURN.size);
    // Alignment to 4 bytes is what lets the word be accessed atomically.
    assert(page.size() == page_layout::SIZE && field.size == sizeof(turn::Word) &&
           reinterpret_cast<std::uintptr_t>(page.data() + field.offset) % 4 == 0);
    return *reinterpret_cast<turn::Word*>(page.data() + field.offset);
}

} // namespace

turn::Word& turnWord(std::span<std::uint8_t> page) {
    return wordAt(page, page_layout::TURN);
}

turn::Word& lifeWord(std::span<std::uint8_t> page) {
    return wordAt(page, page_layout::LIFE);
}

} // namespace dbaux::page
