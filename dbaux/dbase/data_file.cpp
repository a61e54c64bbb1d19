// The control block and the data file: create, open, read a record, close.
#include "dbaux/dbase/data_file.h"

#include "common/le_bytes.h"
#include "dbaux/dbase/db_file.h"
#include "dbaux/dbase/dbf_layout.h"
#include "dbaux/dbase/index_header.h"
#include "dbaux/dbase/memory_budget.h"
#include "dbaux/dbase/node_cache.h"
#include "dbaux/dbase/number_text.h"

#include <algorithm>
#include <cstring>

namespace dbase {

namespace {

// A file name slot as a terminated text, whatever the slot holds.
struct SlotName {
    explicit SlotName(const char (&slot)[kNameSlot]) {
        std::memcpy(text, slot, kNameSlot);
        text[kNameSlot] = '\0';
    }
    char text[kNameSlot + 1];
};

void close_data_file(DatabaseControl* db) {
    db_file_close(db->m_data_file);
    db->m_data_file = nullptr;
}

// Reads the field descriptors from the header bytes that arrived; the list
// ends without error at the 0x0D terminator, at a non-zero 11th name byte, or
// at a descriptor cut short.
std::uint8_t read_descriptors(DatabaseControl* db, std::span<const std::uint8_t> header) {
    std::size_t count = 0;
    for (; count < dbf::kDescriptorCount; ++count) {
        const std::size_t at = dbf::kDescriptorsAt + count * dbf::kDescriptorSize;
        if (header.size() < at + dbf::kDescriptorSize ||
            le::get8(header, at + dbf::kNameAt) == dbf::kFieldListEnd ||
            le::get8(header, at + dbf::kNameEndAt) != 0) {
            break;
        }
        FieldEntry& field = db->m_fields[count];
        std::memset(field.m_name, 0, sizeof field.m_name);
        std::memcpy(field.m_name, header.data() + at + dbf::kNameAt, dbf::kNameSize);
        make_upper(field.m_name);
        field.m_type = static_cast<char>(le::get8(header, at + dbf::kTypeAt));
        field.m_length = le::get8(header, at + dbf::kWidthAt);
        field.m_decimals = le::get8(header, at + dbf::kDecimalsAt);
    }
    return static_cast<std::uint8_t>(count);
}

// The bytes of one record, read at once, handed out to the fields as reads
// one after another from the record's start would get them: each as much as
// is left before the end of the file.
class RecordBytes {
  public:
    explicit RecordBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t take(void* into, std::size_t count) {
        const std::size_t got = std::min(count, bytes_.size() - at_);
        std::memcpy(into, bytes_.data() + at_, got);
        at_ += got;
        return got;
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// What the fields of a record take, the deletion mark included: as far as
// the first field of an unknown type, where reading stops.
std::size_t record_bytes(const DatabaseControl* db) {
    std::size_t bytes = dbf::kDeletionMarkSize;
    for (std::size_t i = 0; i < db->m_field_count; ++i) {
        const FieldEntry& field = db->m_fields[i];
        if (field.m_type == 'L') {
            bytes += dbf::kLogicalSize;
        } else if (field.m_type == 'C' || field.m_type == 'N') {
            bytes += field.m_length;
        } else {
            break;
        }
    }
    return bytes;
}

// Reads one field from the record's bytes; false on failure.
bool read_field(RecordBytes& record, FieldEntry& field) {
    unsigned char work[256];
    switch (field.m_type) {
    case 'C': {
        const std::size_t got = record.take(work, field.m_length);
        if (field.m_length > 0 && got == 0) {
            return false;
        }
        const std::size_t kept = std::min(got, dbf::kLongestText);
        std::memcpy(field.m_value, work, kept);
        field.m_value[kept] = '\0';
        return true;
    }
    case 'N': {
        const std::size_t got = record.take(work, field.m_length);
        if (field.m_length > 0 && got == 0) {
            return false;
        }
        work[got] = '\0';
        double number = 0.0;
        if (!number_from_text(reinterpret_cast<const char*>(work), number)) {
            return false;
        }
        std::memcpy(field.m_value, &number, sizeof number);
        return true;
    }
    case 'L':
        return record.take(field.m_value, dbf::kLogicalSize) == dbf::kLogicalSize;
    default:
        return false;
    }
}

// Whether record n may be read: no error code left, 1 <= n <= the count.
bool may_read(const DatabaseControl* db, std::uint16_t n) {
    return db != nullptr && db->m_data_file != nullptr && db->m_error == kErrNone && n != 0 &&
           n <= db->m_rec_count;
}

std::int64_t record_offset(const DatabaseControl* db, std::uint16_t n) {
    return static_cast<std::int64_t>(dbf::kHeaderSize) +
           std::int64_t{n - 1} * std::int64_t{db->m_rec_len};
}

// Whether the records the header counts end within the file as it is now:
// when they do not, the file is damaged and close does not extend it.
bool records_fit(DatabaseControl* db) {
    const std::int64_t end = static_cast<std::int64_t>(dbf::kHeaderSize) +
                             std::int64_t{db->m_rec_count} * std::int64_t{db->m_rec_len};
    const std::int64_t size = db->m_data_file->size();
    return size >= 0 && end <= size;
}

} // namespace

int db_create(DatabaseControl** out) {
    if (out == nullptr) {
        return 0;
    }
    *out = budget_new<DatabaseControl>();
    if (*out == nullptr) {
        return 0;
    }
    (*out)->m_index_hdr = budget_new<IndexHeader>();
    if ((*out)->m_index_hdr == nullptr) {
        (*out)->m_error = kErrAlloc;
        return 0;
    }
    (*out)->m_mem_reserve = kDefaultMemReserve;
    return 1;
}

int db_open(DatabaseControl* db) {
    if (db == nullptr || db->m_index_hdr == nullptr) {
        return 0;
    }
    // A database still open is closed first, so that nothing of it is lost.
    if (db->m_data_file != nullptr || db->m_index_file != nullptr) {
        db_close(db);
    }

    db->m_data_file = db_file_open(SlotName(db->m_data_name).text);
    if (db->m_data_file == nullptr) {
        db->m_error = kErrFileNotOpened;
        return 0;
    }
    std::uint8_t header_bytes[dbf::kHeaderSize];
    const std::size_t got = db->m_data_file->read_at(0, header_bytes, sizeof header_bytes);
    const std::span<const std::uint8_t> header(header_bytes, got == DbFile::kNoPosition ? 0 : got);
    if (header.size() < dbf::kVersionAt + dbf::kVersionSize ||
        le::get8(header, dbf::kVersionAt) != dbf::kVersion) {
        db->m_error = kErrNotDbase;
        close_data_file(db);
        return 0;
    }
    if (header.size() < dbf::kRecLenAt + dbf::kRecLenSize) {
        db->m_error = kErrReadingField;
        close_data_file(db);
        return 0;
    }
    db->m_rec_count = le::get16(header, dbf::kRecCountAt);
    db->m_rec_len = le::get16(header, dbf::kRecLenAt);
    db->m_field_count = read_descriptors(db, header);

    if (!db->m_use_index) {
        db->m_error = kErrNone;
        return 1;
    }
    db->m_index_file = db_file_open(SlotName(db->m_index_name).text);
    if (db->m_index_file == nullptr) {
        db->m_use_index = 0;
        db->m_error = kErrIndexFile;
        close_data_file(db);
        return 0;
    }
    db->m_use_index = 1;
    if (!ndx_read_header(db)) {
        db_file_close(db->m_index_file);
        db->m_index_file = nullptr;
        db->m_use_index = 0;
        db->m_error = kErrIndexFile;
        close_data_file(db);
        return 0;
    }
    db->m_error = kErrNone;
    return 1;
}

int db_seek_record(DatabaseControl* db, std::uint16_t n) {
    if (!may_read(db, n)) {
        return 0;
    }
    const std::int64_t offset = record_offset(db, n);
    if (!db->m_data_file->seek(offset, DbFile::kFromStart) || db->m_data_file->tell() != offset) {
        db->m_data_file->seek(dbf::kHeaderSize, DbFile::kFromStart);
        return 0;
    }
    return 1;
}

// One read at the record's offset, then the fields from its bytes.
int db_read(DatabaseControl* db, std::uint16_t recno) {
    if (!may_read(db, recno)) {
        return 0;
    }
    std::uint8_t bytes[dbf::kLongestRecord];
    const std::size_t got =
        db->m_data_file->read_at(record_offset(db, recno), bytes, record_bytes(db));
    if (got == DbFile::kNoPosition) {
        return 0; // as a record that cannot be positioned: no code
    }
    RecordBytes record(std::span<const std::uint8_t>(bytes, got));
    unsigned char mark = 0; // the deletion mark: deleted records are read like any other
    bool ok = record.take(&mark, dbf::kDeletionMarkSize) == dbf::kDeletionMarkSize;
    for (std::size_t i = 0; ok && i < db->m_field_count; ++i) {
        ok = read_field(record, db->m_fields[i]);
    }
    if (!ok) {
        db->m_error = kErrRecordRead;
        return 0;
    }
    return 1;
}

int db_seek_end(DatabaseControl* db) {
    if (db == nullptr || db->m_data_file == nullptr) {
        return 0;
    }
    if (db->m_rec_count != 0) {
        return db_seek_record(db, db->m_rec_count) &&
                       db->m_data_file->seek(db->m_rec_len, DbFile::kFromCurrent)
                   ? 1
                   : 0;
    }
    return db->m_data_file->seek(dbf::kHeaderSize, DbFile::kFromStart) &&
                   db->m_data_file->tell() == static_cast<std::int64_t>(dbf::kHeaderSize)
               ? 1
               : 0;
}

int db_close(DatabaseControl* db) {
    if (db == nullptr) {
        return 0;
    }
    const bool with_index = db->m_use_index && db->m_index_file != nullptr;
    if (with_index) {
        IndexHeader* header = db->m_index_hdr;
        for (int slot = 0; slot < header->m_bufs_in_use; ++slot) {
            if (!flush_node(db, db->m_nodes[slot])) {
                fatal_error("error flushing node: %d", slot);
            }
        }
        if (!ndx_write_header(db)) {
            fatal_error("error writing key file header");
        }
        ndx_release(db);
    }

    // End marks: at least one, then up to the next 1024-byte boundary; none
    // when the records the header counts do not fit the file.
    if (db->m_data_file != nullptr && records_fit(db) && db_seek_end(db)) {
        const std::int64_t at = db->m_data_file->tell();
        std::size_t marks = 1;
        if (at >= 0) {
            marks += (dbf::kEndMarkBoundary -
                      (static_cast<std::size_t>(at) + 1) % dbf::kEndMarkBoundary) %
                     dbf::kEndMarkBoundary;
        }
        unsigned char run[dbf::kEndMarkBoundary];
        std::memset(run, dbf::kEndMark, marks);
        db->m_data_file->write(run, marks);
    }

    int closed = db_file_close(db->m_data_file);
    db->m_data_file = nullptr;
    if (db->m_index_file != nullptr) {
        closed &= db_file_close(db->m_index_file);
        db->m_index_file = nullptr;
    }
    db->m_use_index = 0;
    return closed;
}

void db_free(DatabaseControl* db) {
    if (db == nullptr) {
        return;
    }
    if (db->m_index_hdr != nullptr) {
        ndx_release(db);
    }
    // Files a caller left open are closed as they are: nothing is written.
    db_file_close(db->m_data_file);
    db_file_close(db->m_index_file);
    budget_free(db->m_index_hdr);
    budget_free(db);
}

char* make_upper(char* text) {
    for (char* at = text; at != nullptr && *at != '\0'; ++at) {
        if (*at >= 'a' && *at <= 'z') {
            *at = static_cast<char>(*at - 'a' + 'A');
        }
    }
    return text;
}

double field_number(const FieldEntry& field) {
    double number = 0.0;
    std::memcpy(&number, field.m_value, sizeof number);
    return number;
}

} // namespace dbase
