// Whether confman can read a configuration file, why not, and what a save
// by confman would change in it.
#pragma once

#include "config_file/config_store.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace confman {
class ConfigImage;
}

namespace j6cfg {

struct CheckReport {
    bool readable = false;          // confman starts on this file
    std::string verdict;            // one line: what confman makes of the file
    std::vector<std::string> notes; // further lines: why not, or what a save changes
};

// Reads the file at path once, loads it from those bytes into image and
// reports; image holds the file when the report says readable.
CheckReport checkConfigFile(const std::string& path, confman::ConfigImage& image);

// The report on a file's bytes from what the load made of them: the result,
// and the image it filled when the file loaded.
CheckReport reportOn(std::span<const std::uint8_t> file, const confman::LoadResult& result,
                     const confman::ConfigImage& image);

} // namespace j6cfg
