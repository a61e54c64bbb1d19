// The input of the targets that read a database: a word giving the data
// file's length, the data file, the index file, and (when at least 8 bytes
// are left) an 8-byte text at the end.
#pragma once

#include "fuzz_input.h"
#include "scratch_dir.h"

#include <string>

namespace fuzz_test {

// Writes F.DBF and F.NDX into the scratch directory; returns the text
// (empty when the input is too short for one).
inline std::string writeDatabaseFiles(const std::uint8_t* data, std::size_t size) {
    scratchDir();
    InputCursor input(data, size);
    const std::size_t dataLength = input.word() % 8192;
    writeFile("F.DBF", input.take(dataLength));
    const auto rest = input.rest();
    const std::size_t textLength = rest.size() >= 8 ? 8 : 0;
    writeFile("F.NDX", rest.first(rest.size() - textLength));
    return std::string(reinterpret_cast<const char*>(rest.data() + rest.size() - textLength),
                       textLength);
}

} // namespace fuzz_test
