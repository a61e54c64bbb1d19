// Reading, defaulting and writing the configuration image as one file.
//
// Failures are values: the program decides what to print and how to end,
// so that nothing here writes to the terminal or exits.
#pragma once

#include "common/save_result.h"

#include <string>

namespace confman {

class ConfigImage; // the record, the banner lines and the menus (config_image.h)

enum class LoadStatus {
    LOADED,        // the image now holds the file
    CANNOT_OPEN,   // no such file or no access; the image is untouched
    WRONG_VERSION, // the version word is not 8; the image is untouched
    DAMAGED,       // the file cannot be taken in; message holds the fatal text
};

struct LoadResult {
    LoadStatus status;
    std::string
        message; // for DAMAGED: the text after "ABORT:- ", e.g. "MenuTable read count error."
};

// Reads the whole file at path into image. The image changes only when the
// result is LOADED. DAMAGED texts: "Version word read error." (shorter than
// its version word), "Banner size out of range." (banner height outside
// 0-25 or width outside 0-81), "MenuTable read count error.", "CmdMenu read
// count error." (fewer records than counted, or a negative count),
// "MenuTable allocation error.", "CmdMenu allocation error.". A file that
// ends inside the record, the banner lines or the menu count loads, with
// zeros for what was missing.
LoadResult loadConfiguration(ConfigImage& image, const std::string& path);

// Fills image with the built-in defaults, the built-in menus included.
void setDefaultConfiguration(ConfigImage& image);

// Writes the whole image to path: to a new file beside it first, then put in
// place of the old one, so a failure leaves the old file as it was. A
// symbolic link is followed; permissions are kept (file_replace.h). An image
// the file cannot hold (a banner size outside the line table) is refused
// with "Banner size out of range." and nothing is written.
SaveResult saveConfiguration(const ConfigImage& image, const std::string& path);

// The texts the program prints when a load does not succeed.
std::string versionMessage(const std::string& shownName); // "Incorrect version ...: 'NAME'\n"
std::string fatalMessage(const std::string& text);        // "\nABORT:- TEXT\n\n"

} // namespace confman
