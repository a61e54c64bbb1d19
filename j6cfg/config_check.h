// Whether confman can read a configuration file, why not, and what a save
// by confman would change in it.
#pragma once

#include <string>
#include <vector>

namespace j6cfg {

struct CheckReport {
    bool readable = false;          // confman starts on this file
    std::string verdict;            // one line: what confman makes of the file
    std::vector<std::string> notes; // further lines: why not, or what a save changes
};

CheckReport checkConfigFile(const std::string& path);

} // namespace j6cfg
