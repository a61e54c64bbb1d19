// --info: what the headers of the database say, and the shape of its index,
// as lines of text instead of the records.
#pragma once

#include "dbexport/database_pair.h"
#include "dbexport/failure.h"
#include "dbexport/output.h"

#include <cstdint>
#include <optional>
#include <string>

namespace dbexport {

// Writes the description to out. nullopt when done; otherwise why it
// stopped (a damaged index), the lines before it written.
std::optional<Failure> writeInfo(const Database& database, Output& out);

// The three date bytes as a date: "1987-06-15", "none" when all are zero,
// else the bytes themselves.
std::string dateText(const std::uint8_t (&date)[3]);

} // namespace dbexport
