// The configuration image as the bytes of its file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace confman {

class ConfigImage;

// Lays the image out as the whole file: the version word, the record (its
// four unused banner bytes as zero), the first `height` banner lines of
// `width` bytes each, the menu count, the MenuTable records (their reference
// bytes as zero, their entry counts from the entries) and then each menu's
// CmdMenu records. Returns false, with reason filled and out unspecified,
// when the image cannot be stored (a banner size outside the line table, or
// more menus or entries than a word counts).
bool encodeConfiguration(const ConfigImage& image, std::vector<std::uint8_t>& out,
                         std::string& reason);

} // namespace confman
