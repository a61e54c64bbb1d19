// A private working directory for one fuzz_test process.
#pragma once

#include "tests/support/temp_dir.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include <unistd.h>

namespace fuzz_test {

// Made once per process and entered, so files of an input land in it; it
// goes, with what the inputs left in it, when the process ends.
inline const std::string& scratchDir() {
    static const test_support::TempDir dir;
    static const bool entered = [] {
        if (chdir(dir.path().c_str()) != 0) {
            std::perror("fuzz scratch directory");
            std::abort();
        }
        return true;
    }();
    (void)entered;
    return dir.path();
}

// Writes bytes as the whole of the named file, or ends the process: an input
// that cannot be laid down tests nothing.
inline void writeFile(const std::string& name, std::span<const std::uint8_t> bytes) {
    if (!test_support::writeFile(name, bytes)) {
        std::abort();
    }
}

} // namespace fuzz_test
