/*
 * Encodes the whole image in memory before replaceFileContents is called, so an image that cannot
 * be encoded leaves the file untouched.
 */
#include "confman/config/config_encode.h"
#include "confman/config/config_store.h"
#include "confman/config/file_replace.h"

namespace confman {

SaveResult saveConfiguration(const ConfigImage& image, const std::string& path) {
    std::vector<std::uint8_t> contents;
    std::string reason;
    if (!encodeConfiguration(image, contents, reason)) {
        return {false, reason};
    }
    return replaceFileContents(path, contents, systemFileCalls());
}

} // namespace confman
