// The configuration image as reviewable text (JSON with the field names of
// docs/config-file.md), and back.
//
// The text holds every byte that a save by confman writes from the image,
// so that text made from a file and loaded again gives the same file. Coded
// values are shown by name ("BRIGHT WHITE", "Confirm Box", "ALT-A"); a code
// without a name stays a number, and bytes kept after a text's terminator
// are shown beside the text (slot_text.h).
#pragma once

#include "j6cfg/located_json.h"

#include <string>
#include <string_view>
#include <vector>

namespace confman {
class ConfigImage;
}

namespace j6cfg {

// The text form of the image as a document.
Json configToJson(const confman::ConfigImage& image);

// The text form of the image, two blanks an indent level, with a line end.
std::string configToText(const confman::ConfigImage& image);

// Builds the image from a text. Returns false with the faults (by line and
// field, in the order of the text) when the text
// is not JSON or does not describe a configuration confman can store; the
// image is then unspecified.
bool configFromText(std::string_view text, confman::ConfigImage& image,
                    std::vector<TextFault>& faults);

} // namespace j6cfg
