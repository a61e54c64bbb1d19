// A fresh temporary directory for one test, removed with its contents after.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace confman_test {

class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "confman-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            // mkdtemp has replaced the X's in the pattern with the name it made, so the path is
            // taken only after it succeeds.
            path_ = pattern;
        }
    }
    ~TempDir() {
        std::error_code ignored;
        // A test may have taken rights away from the directory. The owner gets them back first, or
        // its entries could not be removed.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    // Two copies would share one directory, and the first to go would delete it under the other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Makes dir / "name" a plain string for calls that take one. An absolute name would replace
    // the directory's path, as std::filesystem joins paths that way.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

    // The names in the directory, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        // No error_code is passed, so a directory that cannot be read throws and does not pass for
        // an empty one.
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            found.push_back(entry.path().filename().string());
        }
        std::sort(found.begin(), found.end());
        return found;
    }

  private:
    std::filesystem::path path_;
};

inline std::vector<unsigned char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

} // namespace confman_test
