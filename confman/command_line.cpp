#include "confman/command_line.h"

#include "common/ascii_case.h"

#include <string_view>

namespace confman {

namespace {

// The name in upper case as the user is shown it: ASCII letters only, so
// that other bytes (parts of UTF-8 names included) stay as they are.

// True when the text from the last "." onward begins with ".CFG".
bool namesConfigFile(std::string_view upper) {
    const std::size_t dot = upper.rfind('.');
    return dot != std::string_view::npos && upper.substr(dot, 4) == ".CFG";
}

} // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const std::string_view typed = argv[i] != nullptr ? argv[i] : "";
        const std::string upper = ascii::upper(typed);
        if (upper == "/NOCOLOR") {
            line.noColor = true;
        } else if (namesConfigFile(upper)) {
            if (typed.size() > MAX_CONFIG_NAME_LENGTH && line.error.empty()) {
                line.error = "The configuration file name is longer than 99 characters: '" +
                             std::string(typed) + "'";
            }
            line.configFileName = upper;
            line.typedName = typed;
        }
    }
    return line;
}

} // namespace confman
