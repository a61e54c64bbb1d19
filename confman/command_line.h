// The command line of confman.
#pragma once

#include "config_file/config_path.h"

#include <cstddef>
#include <string>

namespace confman {

// The longest configuration file name the program takes, in bytes.
inline constexpr std::size_t MAX_CONFIG_NAME_LENGTH = 99;

struct CommandLine {
    std::string configFileName = DEFAULT_CONFIG_NAME; // the name shown to the user (upper-cased)
    std::string typedName = DEFAULT_CONFIG_NAME;      // the same argument as the user typed it
    bool noColor = false;                             // "/NOCOLOR" in any letter case was given
    std::string error; // not empty: the line is refused; one line saying why, without a line end
};

// Reads the arguments from left to right. Each is compared upper-cased:
// "/NOCOLOR" sets noColor; an argument whose text from its last "." begins
// with ".CFG" becomes the file name (the last one wins); anything else is
// ignored. A file name longer than MAX_CONFIG_NAME_LENGTH fills error.
CommandLine parseCommandLine(int argc, const char* const* argv);

} // namespace confman
