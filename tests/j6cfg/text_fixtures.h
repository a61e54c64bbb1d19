// Configuration files and texts for the j6cfg tests: random files of the
// shapes the loader's own round-trip tests use, and file-level helpers.
#pragma once

#include "config_file/config_image.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace j6cfg_test {

using Bytes = std::vector<std::uint8_t>;

struct FileShape {
    int bannerHeight;
    int bannerWidth;
    std::vector<int> entryCounts;
};

// The shapes of the loader's round-trip fixtures: no banner and no menus,
// the largest banner, empty menus, more entries than the editor makes.
const std::vector<FileShape>& roundTripShapes();

// A file of the shape whose bytes are random; with nulDensity > 0 about one
// byte in nulDensity is a NUL, so that texts end early and keep bytes after
// their terminator.
Bytes randomFile(std::mt19937& random, const FileShape& shape, int nulDensity);

// The image of a file as confman loads it; false when it does not load.
bool loadBytes(const Bytes& file, confman::ConfigImage& image);

// The file confman saves from an image.
Bytes encoded(const confman::ConfigImage& image);

// The text with the first `from` after the first `anchor` replaced by `to`;
// line receives the line (1-based) of the replacement. Fails the test when
// either is not found.
std::string replaceAfter(const std::string& text, const std::string& anchor,
                         const std::string& from, const std::string& to, int* line = nullptr);

} // namespace j6cfg_test
