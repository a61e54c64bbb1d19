// Running the real j6db from a test, and checking that it left the
// files it read as they were.
#pragma once

#include "tests/support/program_run.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace j6db_test {

// Runs j6db with args (the verb first) in dir, standard input empty. Standard output goes
// to outputPath when it is given (e.g. /dev/full), else it is collected.
test_support::ProgramRun runJ6db(const std::vector<std::string>& args, const std::string& dir,
                                 const std::string& outputPath = "");

// The bytes and modification time of every file in a directory.
class DirectorySnapshot {
  public:
    explicit DirectorySnapshot(const std::string& dir);
    bool operator==(const DirectorySnapshot& other) const = default;

  private:
    std::map<std::string, std::pair<std::vector<std::uint8_t>, std::int64_t>> files_;
};

using test_support::lines;

} // namespace j6db_test
