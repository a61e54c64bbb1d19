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

// Reads one field of the record at the current position; false on failure.
bool read_field(DbFile* file, FieldEntry& field) {
    unsigned char work[256];
    switch (field.m_type) {
    case 'C': {
        const std::size_t got = file->read(work, field.m_length);
        if (field.m_length > 0 && got == 0) {
            return false;
        }
        const std::size_t kept = std::min(got, dbf::kLongestText);
        std::memcpy(field.m_value, work, kept);
        field.m_value[kept] = '\0';
        return true;
    }
    case 'N': {
        const std::size_t got = file->read(work, field.m_length);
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
        return file->read(field.m_value, 1) == 1;
    default:
        return false;
    }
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
    const std::span<const std::uint8_t> header(
        header_bytes, db->m_data_file->read(header_bytes, sizeof header_bytes));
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
    if (db == nullptr || db->m_data_file == nullptr || db->m_error != kErrNone || n == 0 ||
        n > db->m_rec_count) {
        return 0;
    }
    const std::uint32_t offset =
        static_cast<std::uint32_t>(dbf::kHeaderSize) + (n - 1u) * std::uint32_t{db->m_rec_len};
    if (!db->m_data_file->seek(offset, DbFile::kFromStart) || db->m_data_file->tell() != offset) {
        db->m_data_file->seek(dbf::kHeaderSize, DbFile::kFromStart);
        return 0;
    }
    return 1;
}

int db_read_record(DatabaseControl* db) {
    if (db == nullptr || db->m_data_file == nullptr) {
        return 0;
    }
    DbFile* file = db->m_data_file;
    unsigned char mark = 0; // the deletion mark: deleted records are read like any other
    bool ok = file->read(&mark, 1) == 1;
    for (std::size_t i = 0; ok && i < db->m_field_count; ++i) {
        ok = read_field(file, db->m_fields[i]);
    }
    if (!ok) {
        db->m_error = kErrRecordRead;
        return 0;
    }
    return 1;
}

int db_read(DatabaseControl* db, std::uint16_t recno) {
    return db_seek_record(db, recno) && db_read_record(db) ? 1 : 0;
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

    // End marks: at least one, then up to the next 1024-byte boundary.
    if (db->m_data_file != nullptr && db_seek_end(db)) {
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
