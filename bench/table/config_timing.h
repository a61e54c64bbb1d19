// confman's load and save of a configuration, set against the bare write
// sequence that any safe replacement of the same bytes has to make.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace benchtable {

struct MenuConfiguration {
    std::string path; // the saved file
    std::vector<std::uint8_t> bytes;
};

// Saves, through confman's own save, the built-in configuration with its
// menus replaced by `menus` menus of `entries` entries each, as
// directory/j6.cfg. False when it cannot be saved.
bool writeMenuConfiguration(const std::string& directory, int menus, int entries,
                            MenuConfiguration& out);

// Seconds for one load of the file and one save of what was loaded; negative
// on a failure or when the saved bytes differ from the loaded ones.
double loadAndSaveSeconds(const MenuConfiguration& config);

// Seconds for writing the same bytes to a new file beside it, fsync, close,
// rename over a file of its own, and fsync of the directory; negative on a
// failure.
double bareReplaceSeconds(const MenuConfiguration& config);

} // namespace benchtable
