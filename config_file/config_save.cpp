/*
 * Encodes the whole image in memory before anything is written, so an image that cannot be encoded
 * returns its failure with path untouched.
 */
#include "common/file_replace.h"
#include "config_file/config_encode.h"
#include "config_file/config_store.h"

#include <vector>

namespace confman {

j6::SaveResult saveConfiguration(const ConfigImage& image, const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (const j6::Result<void> encoded = encodeConfiguration(image, bytes); !encoded) {
        return encoded;
    }
    return j6::replaceFileContents(path, bytes);
}

} // namespace confman
