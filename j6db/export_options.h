// The command line: j6db export [options] DATABASE [INDEX].
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace j6db {

enum class Format { CSV, JSON, JSON_LINES, SQLITE };

struct Options {
    Format format = Format::CSV;
    std::vector<std::string> fields; // --fields, as given; empty: every field in file order
    std::optional<std::string> find; // --find, as given (UTF-8)
    bool deleted = false;            // --deleted
    bool keepBlanks = false;         // --keep-blanks
    bool trustIndex = false;         // --trust-index
    std::string database;
    std::optional<std::string> index;
    std::optional<std::string> output; // -o: the file --format sqlite makes
};

struct ParsedCommandLine {
    enum Action { RUN, HELP, VERSION, WRONG };
    Action action = RUN;
    Options options;
    std::string wrong; // for WRONG: what is wrong with it
};

// argv[0] is the verb; the options and names follow it.
ParsedCommandLine parseExportCommandLine(int argc, char** argv);

// The text of j6db export --help.
const char* exportHelpText();

} // namespace j6db
