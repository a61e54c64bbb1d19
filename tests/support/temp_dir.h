// A fresh temporary directory for one test, removed with everything in it
// when the object goes away, and small whole-file helpers.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace test_support {

class TempDir {
  public:
    TempDir();  // makes a new directory under $TMPDIR (or /tmp)
    ~TempDir(); // removes it and everything in it, read-only directories included
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // The full name of a file in the directory (the file need not exist).
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // The names in the directory, sorted (without "." and "..").
    std::vector<std::string> names() const;

  private:
    std::string path_;
};

// The names in a directory, sorted (without "." and ".."); none when it
// cannot be read.
std::vector<std::string> namesIn(const std::string& directory);

// Writes bytes as the whole content of path. True when every byte was written.
bool writeFile(const std::string& path, std::span<const std::uint8_t> bytes);
bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// The whole content of path; empty when it cannot be read.
std::vector<std::uint8_t> readFile(const std::string& path);

} // namespace test_support
