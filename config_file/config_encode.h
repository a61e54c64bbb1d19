// The configuration image as the bytes of its file.
//
// The file is the version word, the record (its four unused banner bytes as
// zero), the first `height` banner lines of `width` bytes each, the menu
// count, the MenuTable records (their reference bytes as zero, their entry
// counts from the entries) and then each menu's CmdMenu records.
#pragma once

#include "common/result.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace confman {

class ConfigImage;

// Whether the file can hold the image; otherwise why not (a banner size
// outside the line table, or more menus or entries than a word counts).
j6::Result<void> canEncode(const ConfigImage& image);

// The size of the file that holds an image that passes canEncode.
std::size_t encodedSize(const ConfigImage& image);

// The whole file in out (a buffer the caller may reuse); why not, with out
// unspecified, when the image cannot be stored (canEncode).
j6::Result<void> encodeConfiguration(const ConfigImage& image, std::vector<std::uint8_t>& out);

} // namespace confman
