#include "common/file_replace.h"
#include "config_file/config_encode.h"
#include "config_file/config_store.h"

#include <vector>

namespace confman {

SaveResult saveConfiguration(const ConfigImage& image, const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (!encodeConfiguration(image, bytes, reason)) {
        return {false, reason};
    }
    return replaceFileContents(path, bytes);
}

} // namespace confman
