// Finding the configuration file as a case-blind file system would.
#include "config_file/config_path.h"

#include "common/ascii_case.h"

#include <sys/stat.h>

#include <dirent.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace confman {

namespace {

using ascii::sameIgnoringCase;

bool isUpperCase(std::string_view name) {
    return std::none_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// True when something that is not a directory exists at path (a link is followed).
bool fileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// The names in directory that match name without regard to case and are not directories.
std::vector<std::string> matchingNames(const std::string& directory, const std::string& prefix,
                                       std::string_view name) {
    std::vector<std::string> found;
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) {
        return found;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view candidate = entry->d_name;
        if (sameIgnoringCase(candidate, name) && fileExists(prefix + std::string(candidate))) {
            found.emplace_back(candidate);
        }
    }
    ::closedir(dir);
    return found;
}

} // namespace

std::string resolveConfigPath(const std::string& typedName) {
    if (typedName.empty() || fileExists(typedName)) {
        return typedName;
    }
    const std::size_t slash = typedName.rfind('/');
    const std::string prefix = slash == std::string::npos ? "" : typedName.substr(0, slash + 1);
    const std::string name = typedName.substr(prefix.size());
    const std::string directory = prefix.empty() ? "." : prefix;

    std::vector<std::string> found = matchingNames(directory, prefix, name);
    if (found.empty()) {
        return typedName;
    }
    std::sort(found.begin(), found.end());
    const auto upperSpelling = std::find_if(found.begin(), found.end(), isUpperCase);
    return prefix + (upperSpelling != found.end() ? *upperSpelling : found.front());
}

} // namespace confman
