// Reading, defaulting and writing the configuration image as one file.
//
// Failures are values: the program decides what to print and how to end,
// so that nothing here writes to the terminal or exits.
#pragma once

#include "common/result.h"
#include "common/save_result.h"
#include "config_file/load_failure.h"

#include <cstdint>
#include <span>
#include <string>

namespace confman {

class ConfigImage; // the record, the banner lines and the menus (config_image.h)

// A load: nothing, or why the file was not taken in and where.
using LoadResult = j6::Result<void, LoadFailure>;

// What a caller does after a load.
enum class LoadStatus {
    LOADED,        // the image now holds the file
    CANNOT_OPEN,   // no such file or no access; the image is untouched
    WRONG_VERSION, // the version word is not 8; the image is untouched
    DAMAGED,       // the file cannot be taken in; the image is untouched
};
LoadStatus loadStatus(const LoadResult& result);

// For DAMAGED: the text after "ABORT:- ", e.g. "MenuTable read count
// error."; otherwise "".
std::string damageText(const LoadResult& result);

// Takes the bytes of a whole file into image. The image changes only when
// the file loads. A file that ends inside the record, the banner lines or
// the menu count loads, with zeros for what was missing; bytes after the
// last menu entry are ignored. The failures are those of load_failure.h:
// a banner height outside 0-25 or width outside 0-81, and a negative count,
// are damage as much as fewer records than counted.
LoadResult loadConfigurationFromBytes(ConfigImage& image, std::span<const std::uint8_t> file);

// The same for the file at path, read once: a regular file whole (up to
// 16 MiB), a pipe or a device only as far as the layout goes, since it need
// not end.
LoadResult loadConfiguration(ConfigImage& image, const std::string& path);

// Fills image with the built-in defaults, the built-in menus included.
void setDefaultConfiguration(ConfigImage& image);

// Writes the whole image to path: to a new file beside it first, then put in
// place of the old one, so a failure leaves the old file as it was. A
// symbolic link is followed; permissions are kept (file_replace.h). An image
// the file cannot hold (a banner size outside the line table) is refused
// with "Banner size out of range." and nothing is written.
j6::SaveResult saveConfiguration(const ConfigImage& image, const std::string& path);

} // namespace confman
