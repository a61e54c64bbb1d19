// Records as stored, and the header bytes the field table does not keep.
#include "dbase/raw_record.h"

#include "dbase/data_file.h"
#include "dbase/db_file.h"
#include "dbase/dbf_layout.h"

namespace dbase {

// Each offset is the sum of the widths before it, starting at 1: widths 10, 1 and 8 give offsets
// 1, 11 and 12 and the result 20. Spans past the field count are left as they were.
std::size_t fieldSpans(const DatabaseControl* db, FieldSpan (&spans)[MAX_FIELDS]) {
    std::size_t at = 1; // after the deletion mark
    for (std::size_t i = 0; i < db->m_field_count && i < MAX_FIELDS; ++i) {
        const FieldEntry& field = db->m_fields[i];
        const std::size_t width = field.m_type == 'L' ? 1 : field.m_length;
        spans[i] = FieldSpan{at, width};
        at += width;
    }
    return at;
}

std::size_t dbReadRaw(DatabaseControl* db, std::uint16_t n, std::size_t count,
                      unsigned char* into) {
    // A count of 0 is ruled out first, since count - 1 would wrap. The run ends at record n +
    // count - 1, so 3 records from record 5 need a record count of at least 7.
    if (db == nullptr || count == 0 || n + (count - 1) > std::size_t{db->m_rec_count} ||
        !db_seek_record(db, n)) {
        return 0;
    }
    return db->m_data_file->read(into, count * db->m_rec_len);
}

bool dbReadDate(DatabaseControl* db, std::uint8_t (&date)[3]) {
    static_assert(sizeof date == dbf::header_layout::DATE.size);
    DbFile* file = db != nullptr ? db->m_data_file : nullptr;
    if (file == nullptr || !file->seek(dbf::header_layout::DATE.offset, DbFile::FROM_START)) {
        return false;
    }
    return file->read(date, sizeof date) == sizeof date;
}

bool dbNeverFilled(const DatabaseControl* db) {
    return db != nullptr && db->m_rec_count == 0 && db->m_rec_len == 0;
}

// Leaves the file positioned at its end, so a read that follows must seek first.
std::int64_t dbDataSize(DatabaseControl* db) {
    DbFile* file = db != nullptr ? db->m_data_file : nullptr;
    if (file == nullptr || !file->seek(0, DbFile::FROM_END)) {
        return -1;
    }
    return file->tell();
}

} // namespace dbase
