/*
 * Gives each test a directory of its own and removes it when the object goes, and reads, writes
 * and lists files for the checks. The constructor makes the directory under TMPDIR or /tmp and
 * keeps its path, which names() and the destructor work from. Errors during removal and listing
 * are swallowed, while a failed creation or write is reported as a test failure.
 */
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace confman::testing {

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp overwrites the X's in place, so the pattern has to
    // be a string that can be changed.
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                          "/confman-config-test.XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a temporary directory from " << pattern;
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // A test may have made a subdirectory read-only; open it again first.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
        if (entry.is_directory(ignored)) {
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TempDir::names() const {
    return namesIn(path_);
}

std::vector<std::string> namesIn(const std::string& directory) {
    std::vector<std::string> result;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ignored)) {
        result.push_back(entry.path().filename().string());
    }
    // The system lists a directory in no fixed order, so tests could not compare the result
    // without sorting.
    std::sort(result.begin(), result.end());
    return result;
}

std::vector<std::uint8_t> readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

} // namespace confman::testing
