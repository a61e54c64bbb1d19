// --info: what the headers of the database say, and the shape of its index,
// as lines of text instead of the records.
#pragma once

#include "j6db/database_pair.h"
#include "j6db/failure.h"
#include "j6db/output.h"

#include <cstdint>
#include <optional>
#include <string>

namespace j6db {

// Writes the description to out. nullopt when done; otherwise why it
// stopped (a damaged index), the lines before it written.
std::optional<Failure> writeInfo(const Database& database, Output& out);

// The three date bytes as a date: "1987-06-15", "none" when all are zero,
// else the bytes themselves.
std::string dateText(const std::uint8_t (&date)[3]);

} // namespace j6db
