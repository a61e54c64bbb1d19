/*
 * Makes a uniquely named directory, lists it and removes it again, and moves whole files to and
 * from memory. The constructor keeps the name that mkdtemp made, and the destructor passes it
 * through openUp before deleting the tree. Only a failed creation is thrown as an error of its
 * own; listing and removal drop file system errors, and writeFile reports by its result.
 */
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace test_support {

namespace {

namespace fs = std::filesystem;

// A test may have taken the owner's rights away from a directory (to make a
// save fail); they are given back, all the way down, so that it can go.
void openUp(const fs::path& directory) {
    std::error_code ignored;
    // The rights come back before the listing, which needs them to read the directory and reach
    // its entries.
    fs::permissions(directory, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (fs::directory_iterator entry(directory, ignored), end; !ignored && entry != end;
         entry.increment(ignored)) {
        // is_directory follows links, so links are left out: otherwise rights would change outside
        // the tree.
        if (entry->is_directory(ignored) && !entry->is_symlink(ignored)) {
            openUp(entry->path());
        }
    }
}

} // namespace

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/j6test-XXXXXX";
    // mkdtemp replaces the six X characters in place, so pattern then holds the real name.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary directory from " + pattern);
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    openUp(path_);
    // The error-code form of remove_all reports a file system failure here instead of throwing
    // from a destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::vector<std::string> TempDir::names() const {
    return namesIn(path_);
}

std::vector<std::string> namesIn(const std::string& directory) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (fs::directory_iterator entry(directory, ignored), end; !ignored && entry != end;
         entry.increment(ignored)) {
        names.push_back(entry->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool writeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    const bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so that the file is closed even after a short write; it also reports
    // buffered bytes that could not be flushed.
    return std::fclose(f) == 0 && written;
}

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    return writeFile(path, std::span<const std::uint8_t>(bytes));
}

std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>());
}

} // namespace test_support
