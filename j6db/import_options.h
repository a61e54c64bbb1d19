// The command line: j6db import INPUT -o DATABASE [options].
#pragma once

#include "j6db/import_input.h"

#include <optional>
#include <string>
#include <vector>

namespace j6db {

struct IndexRequest {
    std::string name;       // --index
    std::string expression; // --on
};

struct ImportOptions {
    std::string input;
    std::string output;                // -o
    std::optional<InputFormat> format; // --format; else told by the extension
    std::optional<std::string> fields; // --fields, as given
    std::optional<std::string> like;   // --like
    bool truncate = false;             // --truncate
    std::optional<std::string> date;   // --date, as given
    std::vector<IndexRequest> indexes; // --index NAME --on EXPRESSION, in order
};

struct ParsedImportLine {
    enum Action { RUN, HELP, VERSION, WRONG };
    Action action = RUN;
    ImportOptions options;
    std::string wrong;
};

// argv[0] is the verb.
ParsedImportLine parseImportCommandLine(int argc, char** argv);

const char* importHelpText();

} // namespace j6db
