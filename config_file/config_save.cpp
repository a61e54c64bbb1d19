#include "common/file_replace.h"
#include "config_file/config_encode.h"
#include "config_file/config_store.h"

#include <vector>

namespace confman {

SaveResult saveConfiguration(const ConfigImage& image, const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (const j6::Result<void> encoded = encodeConfiguration(image, bytes); !encoded) {
        return encoded;
    }
    return replaceFileContents(path, bytes);
}

} // namespace confman
