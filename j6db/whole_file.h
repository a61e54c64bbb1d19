// The files the checking and indexing verbs read whole, found as dbaux finds
// them (the name as given, else a case-blind match in its directory), and
// the names of the files they write.
#pragma once

#include "j6db/failure.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace j6db {

// The bytes of a file read whole. A regular file is mapped rather than
// copied: reading a few megabytes into fresh memory costs more in page
// faults than the check of them does. Anything else (a pipe, an empty file)
// is read into memory.
class WholeFile {
  public:
    WholeFile() = default;
    explicit WholeFile(std::vector<std::uint8_t> bytes);
    WholeFile(const void* mapped, std::size_t size);
    WholeFile(WholeFile&& other) noexcept;
    WholeFile& operator=(WholeFile&& other) noexcept;
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;
    ~WholeFile();

    std::span<const std::uint8_t> bytes() const;

  private:
    std::vector<std::uint8_t> read_;
    const void* mapped_ = nullptr;
    std::size_t mappedSize_ = 0;
};

// The bytes of the file that name finds, or why it cannot be read (a missing
// file, a directory, a read error), said with name.
std::variant<WholeFile, Failure> readWholeFile(const std::string& name);

// The file to write for name: an existing file that name finds, else name
// with extension (".NDX") added when its last part has no extension.
std::string fileToWrite(const std::string& name, const char* extension);

// Whether the two names reach the same file (both existing).
bool sameFile(const std::string& a, const std::string& b);

} // namespace j6db
