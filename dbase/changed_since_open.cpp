/*
 * Compares the open files with what was noted at open, so that db_close can decide whether to
 * write its end marks and its index header. The data file is judged by two header values and its
 * size, the index by its header's bytes, and a failed read counts as a change in both.
 * noteDataFileAtOpen has to run before the data test, which measures growth against the size it
 * stores.
 */
#include "dbase/changed_since_open.h"

#include "common/le_bytes.h"
#include "dbase/db_file.h"
#include "dbase/dbf_layout.h"
#include "dbase/index_header.h"
#include "dbase/ndx_layout.h"

#include <cstring>

namespace dbase {

void noteDataFileAtOpen(DatabaseControl* db) {
    db->dataSizeAtOpen = db->m_data_file->size();
}

bool dataFileChangedSinceOpen(DatabaseControl* db) {
    namespace hdr = dbf::header_layout;
    std::uint8_t bytes[hdr::RECORD_LENGTH.end()];
    const std::size_t got = db->m_data_file->readAt(0, bytes, sizeof bytes);
    if (got != sizeof bytes || le::get16(bytes, hdr::RECORD_COUNT) != db->m_rec_count ||
        le::get16(bytes, hdr::RECORD_LENGTH) != db->m_rec_len) {
        return true;
    }
    // Ten records of 100 bytes end at 521 + 1000 = 1521, so a file of 1500 bytes counts as
    // changed.
    const std::int64_t recordsEnd = static_cast<std::int64_t>(hdr::SIZE) +
                                    std::int64_t{db->m_rec_count} * std::int64_t{db->m_rec_len};
    const std::int64_t size = db->m_data_file->size();
    return size < 0 || db->dataSizeAtOpen < 0 || size < recordsEnd || size > db->dataSizeAtOpen;
}

bool indexHeaderChangedSinceOpen(DatabaseControl* db) {
    const IndexHeader* header = db->m_index_hdr;
    std::uint8_t bytes[sizeof header->headerAtOpen];
    const std::size_t got = db->m_index_file->readAt(0, bytes, sizeof bytes);
    return got == DbFile::NO_POSITION || got != header->headerAtOpenSize ||
           std::memcmp(bytes, header->headerAtOpen, got) != 0;
}

} // namespace dbase
