// Running the real dbexport from a test, and checking that it left the
// files it read as they were.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace dbexport_test {

struct Outcome {
    int status = -1; // exit status, or 128 + signal
    std::string out;
    std::string err;
};

// Runs dbexport with args in dir, standard input empty. Standard output goes
// to output_path when it is given (e.g. /dev/full), else it is collected.
Outcome run_dbexport(const std::vector<std::string>& args, const std::string& dir,
                     const std::string& output_path = "");

// The bytes and modification time of every file in a directory.
class DirectorySnapshot {
  public:
    explicit DirectorySnapshot(const std::string& dir);
    bool operator==(const DirectorySnapshot& other) const = default;

  private:
    std::map<std::string, std::pair<std::vector<std::uint8_t>, std::int64_t>> files_;
};

// The lines of a text, without their line ends (CR LF or LF).
std::vector<std::string> lines(const std::string& text);

} // namespace dbexport_test
