// --info: what the headers of the database say, and the shape of its index,
// as lines of text instead of the records.
#pragma once

#include "tools/dbexport/database_files.h"
#include "tools/dbexport/failure.h"
#include "tools/dbexport/output.h"

#include <cstdint>
#include <optional>
#include <string>

namespace dbexport {

// Writes the description to out. nullopt when done; otherwise why it
// stopped (a damaged index), the lines before it written.
std::optional<Failure> write_info(const Database& database, Output& out);

// The three date bytes as a date: "1987-06-15", "none" when all are zero,
// else the bytes themselves.
std::string date_text(const std::uint8_t (&date)[3]);

} // namespace dbexport
