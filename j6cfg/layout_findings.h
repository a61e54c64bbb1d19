// The layout check's findings on a configuration file, as j6cfg check
// prints them after its report.
#pragma once

#include <cstddef>

namespace confman {
class ConfigImage;
}

namespace j6cfg {

// Prints "layout: FIELD: ADVICE" for each finding on the image of a file
// that confman can read and returns how many there were.
std::size_t printLayoutFindings(const confman::ConfigImage& image);

} // namespace j6cfg
