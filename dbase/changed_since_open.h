// Whether another program changed the database's files while they were
// open: a close then leaves what that program wrote as it is, instead of
// writing end marks over records it appended or an old index header over
// an index it rebuilt.
#pragma once

#include "dbase/database.h"

namespace dbase {

// Notes what the open data file is like now (its size), for
// dataFileChangedSinceOpen; called by db_open once the header is read.
void noteDataFileAtOpen(DatabaseControl* db);

// True when the data file's header no longer gives the record count and
// record length read at open, when the file now ends before those records,
// or when it is longer than it was at open; also when it cannot be told.
bool dataFileChangedSinceOpen(DatabaseControl* db);

// True when the index header, up to the end of its key expression, is no
// longer the one read at open (the bytes after it are never read); also
// when it cannot be read.
bool indexHeaderChangedSinceOpen(DatabaseControl* db);

} // namespace dbase
