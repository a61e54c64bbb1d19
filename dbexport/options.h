// The command line: dbexport [options] DATABASE [INDEX].
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace dbexport {

enum class Format { CSV, JSON, JSON_LINES };

struct Options {
    Format format = Format::CSV;
    std::vector<std::string> fields; // --fields, as given; empty: every field in file order
    std::optional<std::string> find; // --find, as given (UTF-8)
    bool deleted = false;            // --deleted
    bool keepBlanks = false;         // --keep-blanks
    bool info = false;               // --info
    std::string database;
    std::optional<std::string> index;
};

struct ParsedCommandLine {
    enum Action { RUN, HELP, VERSION, WRONG };
    Action action = RUN;
    Options options;
    std::string wrong; // for WRONG: what is wrong with it
};

ParsedCommandLine parseCommandLine(int argc, char** argv);

// The text of --help and of --version.
const char* helpText();
std::string versionText();

} // namespace dbexport
