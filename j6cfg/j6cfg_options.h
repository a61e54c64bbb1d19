// The command line of j6cfg.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace j6cfg {

// A configuration operand: a file name, or nothing for the built-in
// defaults ("--defaults").
using ConfigSource = std::optional<std::string>;

struct Command {
    enum class Kind { DUMP, LOAD, DIFF, CHECK, RENDER, HELP, VERSION };
    Kind kind = Kind::HELP;
    std::vector<ConfigSource> configs; // dump, check, render: one; diff: two
    std::string text;                  // load: the text file, "-" for standard input
    std::string output;                // load, render: the file to write, "-" for standard output
    std::string overlay;               // render: the overlay to draw, "" for none
    bool strict = false;               // check: layout findings make the exit status 3
    std::string error;                 // not empty: the line is refused, and why
};

// The usage text that --help prints.
extern const char* const USAGE;

// Reads the arguments after the program name.
Command parseCommandLine(const std::vector<std::string>& args);

} // namespace j6cfg
