// The stored bytes of a record, for a reader that shows each field's text
// itself (a number as it is written, a blank number as none) rather than the
// values db_read puts into the field table.
#pragma once

#include "dbase/database.h"

#include <cstddef>
#include <cstdint>

namespace dbase {

// Where a field lies in a record: its first byte, counted from the deletion
// mark (byte 0), and its width there. A logical field takes one byte whatever
// its descriptor says; the others take their width.
struct FieldSpan {
    std::size_t offset;
    std::size_t width;
};

// The spans of the m_field_count fields of the open database, in field
// order. Returns the bytes the fields take with the deletion mark: 1 + the
// widths, which a sound file's m_rec_len is not below.
std::size_t fieldSpans(const DatabaseControl* db, FieldSpan (&spans)[MAX_FIELDS]);

// Reads the stored bytes of `count` records from record n on (each deletion
// mark first, one record after another) into `into`, which has room for
// count x m_rec_len bytes. Returns how many bytes arrived: all of them for
// whole records, fewer when the file ends inside the run; 0 when refused:
// as db_seek_record refuses n, or when the run goes past the record count.
// Sets no error code, so a short run does not stop later reads.
std::size_t dbReadRaw(DatabaseControl* db, std::uint16_t n, std::size_t count, unsigned char* into);

// The three date bytes of the header as stored (dBASE II writes the month,
// the day and the year less 1900). False when they cannot be read.
bool dbReadDate(DatabaseControl* db, std::uint8_t (&date)[3]);

// Whether the header is that of a database dBASE II created and never
// filled: no records and a record length of 0 (the fields' widths are not
// summed until a record is added). Such a file is an empty database, not
// damage; a record length of 0 with records is damage.
bool dbNeverFilled(const DatabaseControl* db);

// The size of the open data file in bytes, -1 when it cannot be told.
std::int64_t dbDataSize(DatabaseControl* db);

} // namespace dbase
