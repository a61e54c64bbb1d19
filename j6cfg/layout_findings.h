// The layout check's findings on a configuration file, as j6cfg check
// prints them after its report.
#pragma once

#include <cstddef>
#include <string>

namespace j6cfg {

// Prints "layout: FIELD: ADVICE" for each finding on the file at path
// (which confman can read) and returns how many there were.
std::size_t printLayoutFindings(const std::string& path);

} // namespace j6cfg
