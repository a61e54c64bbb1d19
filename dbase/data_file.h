// The operations of the data file that the commands do not call directly.
#pragma once

#include "dbase/database.h"

#include <cstdint>

namespace dbase {

// Positions the data file at record n: 1, or 0 when refused (m_error set, n
// is 0 or beyond the record count) or when the seek does not land there.
// (db_read reads a record at its offset without moving the position.)
int db_seek_record(DatabaseControl* db, std::uint16_t n);

// Positions the data file right after the last record: 1, or 0.
int db_seek_end(DatabaseControl* db);

} // namespace dbase
