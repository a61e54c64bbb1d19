// The command line of confman and how its file name meets the file system.
#pragma once

#include <cstddef>
#include <string>

namespace confman {

// The longest configuration file name the program takes, in bytes.
inline constexpr std::size_t MAX_CONFIG_NAME_LENGTH = 99;

// The name a start without a file name argument edits.
inline constexpr const char* DEFAULT_CONFIG_NAME = "j6.cfg";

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

// The file that a typed name stands for, found as a case-blind file system
// would: the name itself when it exists; otherwise an existing entry of the
// same directory whose name matches without regard to case (the upper-case
// spelling first, then the first in byte order); otherwise the typed name, so
// that a new file takes the spelling the user typed. The directory part is
// taken as given.
std::string resolveConfigPath(const std::string& typedName);

} // namespace confman
