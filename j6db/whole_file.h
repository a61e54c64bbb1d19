// The files the checking and indexing verbs read whole, found as dbaux finds
// them (the name as given, else a case-blind match in its directory), and
// the names of the files they write.
#pragma once

#include "j6db/failure.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace j6db {

// The bytes of the file that name finds, or why it cannot be read (a missing
// file, a directory, a read error), said with name.
std::variant<std::vector<std::uint8_t>, Failure> readWholeFile(const std::string& name);

// The file to write for name: an existing file that name finds, else name
// with extension (".NDX") added when its last part has no extension.
std::string fileToWrite(const std::string& name, const char* extension);

// Whether the two names reach the same file (both existing).
bool sameFile(const std::string& a, const std::string& b);

} // namespace j6db
