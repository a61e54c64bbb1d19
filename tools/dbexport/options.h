// The command line: dbexport [options] DATABASE [INDEX].
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace dbexport {

enum class Format { kCsv, kJson, kJsonLines };

struct Options {
    Format format = Format::kCsv;
    std::vector<std::string> fields; // --fields, as given; empty: every field in file order
    std::optional<std::string> find; // --find, as given (UTF-8)
    bool deleted = false;            // --deleted
    bool keep_blanks = false;        // --keep-blanks
    bool info = false;               // --info
    std::string database;
    std::optional<std::string> index;
};

struct ParsedCommandLine {
    enum Action { kRun, kHelp, kVersion, kWrong };
    Action action = kRun;
    Options options;
    std::string wrong; // for kWrong: what is wrong with it
};

ParsedCommandLine parse_command_line(int argc, char** argv);

// The text of --help and of --version.
const char* help_text();
std::string version_text();

} // namespace dbexport
