// The control block and the data file: create, open, read a record, close.
#include "dbase/data_file.h"

#include "common/le_bytes.h"
#include "dbase/changed_since_open.h"
#include "dbase/db_file.h"
#include "dbase/dbf_layout.h"
#include "dbase/index_header.h"
#include "dbase/memory_budget.h"
#include "dbase/node_cache.h"
#include "dbase/number_text.h"

#include <algorithm>
#include <cstring>

namespace dbase {

namespace {

// A file name slot as a terminated text, whatever the slot holds.
struct SlotName {
    explicit SlotName(const char (&slot)[NAME_SLOT]) {
        std::memcpy(text, slot, NAME_SLOT);
        text[NAME_SLOT] = '\0';
    }
    char text[NAME_SLOT + 1];
};

void closeDataFile(DatabaseControl* db) {
    dbFileClose(db->m_data_file);
    db->m_data_file = nullptr;
}

// Reads the field descriptors from the header bytes that arrived; the list
// ends without error at the 0x0D terminator, at a non-zero 11th name byte, or
// at a descriptor cut short.
std::uint8_t readDescriptors(DatabaseControl* db, std::span<const std::uint8_t> header) {
    namespace desc = dbf::descriptor_layout;
    std::size_t count = 0;
    for (; count < dbf::DESCRIPTOR_COUNT; ++count) {
        const std::size_t at = dbf::header_layout::DESCRIPTORS.offset + count * desc::SIZE;
        if (header.size() < at + desc::SIZE) {
            break;
        }
        const auto descriptor = header.subspan(at, desc::SIZE);
        if (le::get8(descriptor, desc::NAME.offset) == dbf::FIELD_LIST_END ||
            le::get8(descriptor, desc::NAME_END) != 0) {
            break;
        }
        FieldEntry& field = db->m_fields[count];
        std::memset(field.m_name, 0, sizeof field.m_name);
        std::memcpy(field.m_name, descriptor.data() + desc::NAME.offset, desc::NAME.size);
        make_upper(field.m_name);
        field.m_type = static_cast<char>(le::get8(descriptor, desc::TYPE));
        field.m_length = le::get8(descriptor, desc::WIDTH);
        field.m_decimals = le::get8(descriptor, desc::DECIMALS);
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
std::size_t recordBytes(const DatabaseControl* db) {
    std::size_t bytes = dbf::DELETION_MARK_SIZE;
    for (std::size_t i = 0; i < db->m_field_count; ++i) {
        const FieldEntry& field = db->m_fields[i];
        if (field.m_type == 'L') {
            bytes += dbf::LOGICAL_SIZE;
        } else if (field.m_type == 'C' || field.m_type == 'N') {
            bytes += field.m_length;
        } else {
            break;
        }
    }
    return bytes;
}

// Reads one field from the record's bytes; false on failure.
bool readField(RecordBytes& record, FieldEntry& field) {
    unsigned char work[256];
    switch (field.m_type) {
    case 'C': {
        const std::size_t got = record.take(work, field.m_length);
        if (field.m_length > 0 && got == 0) {
            return false;
        }
        const std::size_t kept = std::min(got, dbf::LONGEST_TEXT);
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
        if (!numberFromText(reinterpret_cast<const char*>(work), number)) {
            return false;
        }
        std::memcpy(field.m_value, &number, sizeof number);
        return true;
    }
    case 'L':
        return record.take(field.m_value, dbf::LOGICAL_SIZE) == dbf::LOGICAL_SIZE;
    default:
        return false;
    }
}

// Whether record n may be read: no error code left, 1 <= n <= the count.
bool mayRead(const DatabaseControl* db, std::uint16_t n) {
    return db != nullptr && db->m_data_file != nullptr && db->m_error == ERR_NONE && n != 0 &&
           n <= db->m_rec_count;
}

std::int64_t recordOffset(const DatabaseControl* db, std::uint16_t n) {
    return static_cast<std::int64_t>(dbf::header_layout::SIZE) +
           std::int64_t{n - 1} * std::int64_t{db->m_rec_len};
}

// Whether the records the header counts end within the file as it is now:
// when they do not, the file is damaged and close does not extend it.
bool recordsFit(DatabaseControl* db) {
    const std::int64_t end = static_cast<std::int64_t>(dbf::header_layout::SIZE) +
                             std::int64_t{db->m_rec_count} * std::int64_t{db->m_rec_len};
    const std::int64_t size = db->m_data_file->size();
    return size >= 0 && end <= size;
}

} // namespace

int db_create(DatabaseControl** out) {
    if (out == nullptr) {
        return 0;
    }
    *out = budgetNew<DatabaseControl>();
    if (*out == nullptr) {
        return 0;
    }
    (*out)->m_index_hdr = budgetNew<IndexHeader>();
    if ((*out)->m_index_hdr == nullptr) {
        (*out)->m_error = ERR_ALLOC;
        return 0;
    }
    (*out)->m_mem_reserve = DEFAULT_MEM_RESERVE;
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

    db->m_data_file = dbFileOpen(SlotName(db->m_data_name).text);
    if (db->m_data_file == nullptr) {
        db->m_error = ERR_FILE_NOT_OPENED;
        return 0;
    }
    std::uint8_t headerBytes[dbf::header_layout::SIZE];
    const std::size_t got = db->m_data_file->readAt(0, headerBytes, sizeof headerBytes);
    const std::span<const std::uint8_t> header(headerBytes, got == DbFile::NO_POSITION ? 0 : got);
    if (header.size() < dbf::header_layout::VERSION.end() ||
        le::get8(header, dbf::header_layout::VERSION) != dbf::FILE_VERSION) {
        db->m_error = ERR_NOT_DBASE;
        closeDataFile(db);
        return 0;
    }
    if (header.size() < dbf::header_layout::RECORD_LENGTH.end()) {
        db->m_error = ERR_READING_FIELD;
        closeDataFile(db);
        return 0;
    }
    db->m_rec_count = le::get16(header, dbf::header_layout::RECORD_COUNT);
    db->m_rec_len = le::get16(header, dbf::header_layout::RECORD_LENGTH);
    db->m_field_count = readDescriptors(db, header);
    noteDataFileAtOpen(db);

    if (!db->m_use_index) {
        db->m_error = ERR_NONE;
        return 1;
    }
    db->m_index_file = dbFileOpen(SlotName(db->m_index_name).text);
    if (db->m_index_file == nullptr) {
        db->m_use_index = 0;
        db->m_error = ERR_INDEX_FILE;
        closeDataFile(db);
        return 0;
    }
    db->m_use_index = 1;
    if (!ndx_read_header(db)) {
        dbFileClose(db->m_index_file);
        db->m_index_file = nullptr;
        db->m_use_index = 0;
        db->m_error = ERR_INDEX_FILE;
        closeDataFile(db);
        return 0;
    }
    db->m_error = ERR_NONE;
    return 1;
}

int db_seek_record(DatabaseControl* db, std::uint16_t n) {
    if (!mayRead(db, n)) {
        return 0;
    }
    const std::int64_t offset = recordOffset(db, n);
    if (!db->m_data_file->seek(offset, DbFile::FROM_START) || db->m_data_file->tell() != offset) {
        db->m_data_file->seek(dbf::header_layout::SIZE, DbFile::FROM_START);
        return 0;
    }
    return 1;
}

// One read at the record's offset, then the fields from its bytes.
int db_read(DatabaseControl* db, std::uint16_t recno) {
    if (!mayRead(db, recno)) {
        return 0;
    }
    std::uint8_t bytes[dbf::LONGEST_RECORD];
    const std::size_t got =
        db->m_data_file->readAt(recordOffset(db, recno), bytes, recordBytes(db));
    if (got == DbFile::NO_POSITION) {
        return 0; // as a record that cannot be positioned: no code
    }
    RecordBytes record(std::span<const std::uint8_t>(bytes, got));
    unsigned char mark = 0; // the deletion mark: deleted records are read like any other
    bool ok = record.take(&mark, dbf::DELETION_MARK_SIZE) == dbf::DELETION_MARK_SIZE;
    for (std::size_t i = 0; ok && i < db->m_field_count; ++i) {
        ok = readField(record, db->m_fields[i]);
    }
    if (!ok) {
        db->m_error = ERR_RECORD_READ;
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
                       db->m_data_file->seek(db->m_rec_len, DbFile::FROM_CURRENT)
                   ? 1
                   : 0;
    }
    return db->m_data_file->seek(dbf::header_layout::SIZE, DbFile::FROM_START) &&
                   db->m_data_file->tell() == static_cast<std::int64_t>(dbf::header_layout::SIZE)
               ? 1
               : 0;
}

int db_close(DatabaseControl* db) {
    if (db == nullptr) {
        return 0;
    }
    const bool withIndex = db->m_use_index && db->m_index_file != nullptr;
    if (withIndex) {
        IndexHeader* header = db->m_index_hdr;
        for (int slot = 0; slot < header->m_bufs_in_use; ++slot) {
            if (!flush_node(db, db->m_nodes[slot])) {
                fatal_error("error flushing node: %d", slot);
            }
        }
        // An index that another program rewrote keeps its own header.
        if (!indexHeaderChangedSinceOpen(db) && !ndx_write_header(db)) {
            fatal_error("error writing key file header");
        }
        ndxRelease(db);
    }

    // End marks: at least one, then up to the next 1024-byte boundary; none
    // when the records the header counts do not fit the file, and none when
    // another program changed the file since the open (the marks would
    // overwrite the records it appended).
    if (db->m_data_file != nullptr && recordsFit(db) && !dataFileChangedSinceOpen(db) &&
        db_seek_end(db)) {
        const std::int64_t at = db->m_data_file->tell();
        std::size_t marks = 1;
        if (at >= 0) {
            marks += (dbf::END_MARK_BOUNDARY -
                      (static_cast<std::size_t>(at) + 1) % dbf::END_MARK_BOUNDARY) %
                     dbf::END_MARK_BOUNDARY;
        }
        unsigned char run[dbf::END_MARK_BOUNDARY];
        std::memset(run, dbf::END_MARK, marks);
        db->m_data_file->write(run, marks);
    }

    bool closed = dbFileClose(db->m_data_file);
    db->m_data_file = nullptr;
    if (db->m_index_file != nullptr) {
        closed = dbFileClose(db->m_index_file) && closed;
        db->m_index_file = nullptr;
    }
    db->m_use_index = 0;
    return closed ? 1 : 0;
}

void db_free(DatabaseControl* db) {
    if (db == nullptr) {
        return;
    }
    if (db->m_index_hdr != nullptr) {
        ndxRelease(db);
    }
    // Files a caller left open are closed as they are: nothing is written.
    dbFileClose(db->m_data_file);
    dbFileClose(db->m_index_file);
    budgetFree(db->m_index_hdr);
    budgetFree(db);
}

char* make_upper(char* text) {
    for (char* at = text; at != nullptr && *at != '\0'; ++at) {
        if (*at >= 'a' && *at <= 'z') {
            *at = static_cast<char>(*at - 'a' + 'A');
        }
    }
    return text;
}

double fieldNumber(const FieldEntry& field) {
    double number = 0.0;
    std::memcpy(&number, field.m_value, sizeof number);
    return number;
}

} // namespace dbase
