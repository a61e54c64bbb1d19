// Records as stored, and the header bytes the field table does not keep.
#include "dbaux/dbase/raw_record.h"

#include "dbaux/dbase/data_file.h"
#include "dbaux/dbase/db_file.h"
#include "dbaux/dbase/dbf_layout.h"

namespace dbase {

std::size_t field_spans(const DatabaseControl* db, FieldSpan (&spans)[kMaxFields]) {
    std::size_t at = 1; // after the deletion mark
    for (std::size_t i = 0; i < db->m_field_count && i < kMaxFields; ++i) {
        const FieldEntry& field = db->m_fields[i];
        // With an N field of width 5, an L field and a C field of width 10, the offsets are 1, 6
        // and 7, and 17 is returned.
        const std::size_t width = field.m_type == 'L' ? 1 : field.m_length;
        spans[i] = FieldSpan{at, width};
        at += width;
    }
    return at;
}

std::size_t db_read_raw(DatabaseControl* db, std::uint16_t n, std::size_t count,
                        unsigned char* into) {
    // The zero test must precede count - 1, which would wrap. The last record wanted is n + count
    // - 1: with 10 records, 3 from record 8 pass and 4 are refused.
    if (db == nullptr || count == 0 || n + (count - 1) > std::size_t{db->m_rec_count} ||
        !db_seek_record(db, n)) {
        return 0;
    }
    return db->m_data_file->read(into, count * db->m_rec_len);
}

int db_read_date(DatabaseControl* db, std::uint8_t (&date)[3]) {
    static_assert(sizeof date == dbf::kDateSize);
    DbFile* file = db != nullptr ? db->m_data_file : nullptr;
    if (file == nullptr || !file->seek(dbf::kDateAt, DbFile::kFromStart)) {
        return 0;
    }
    return file->read(date, sizeof date) == sizeof date ? 1 : 0;
}

std::int64_t db_data_size(DatabaseControl* db) {
    DbFile* file = db != nullptr ? db->m_data_file : nullptr;
    // Leaves the file positioned at its end, so a read after this needs its own seek, as
    // db_read_date makes.
    if (file == nullptr || !file->seek(0, DbFile::kFromEnd)) {
        return -1;
    }
    return file->tell();
}

} // namespace dbase
