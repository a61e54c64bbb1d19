// A private working directory for one fuzzing process.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include <unistd.h>

namespace fuzzing {

// Made once per process and entered, so files of an input land in it.
inline const std::string& scratchDir() {
    static const std::string dir = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base ? base : "/tmp") + "/j6fuzz.XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) {
            std::perror("fuzz scratch directory");
            std::abort();
        }
        return pattern;
    }();
    return dir;
}

inline void writeFile(const std::string& name, std::span<const std::uint8_t> bytes) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (f == nullptr) {
        std::abort();
    }
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        std::abort();
    }
    std::fclose(f);
}

} // namespace fuzzing
