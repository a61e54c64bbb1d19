// A fresh directory per test, removed with everything in it at the end, and
// whole-file helpers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace confman::testing {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    // The names in the directory, sorted (without "." and "..").
    std::vector<std::string> names() const;

  private:
    std::string path_;
};

// The names in a directory, sorted (without "." and "..").
std::vector<std::string> namesIn(const std::string& directory);

std::vector<std::uint8_t> readWholeFile(const std::string& path);
void writeWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

} // namespace confman::testing
