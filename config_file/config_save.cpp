#include "common/file_replace.h"
#include "config_file/config_encode.h"
#include "config_file/config_store.h"

namespace confman {

SaveResult saveConfiguration(const ConfigImage& image, const std::string& path) {
    std::string reason;
    if (!canEncode(image, reason)) {
        return {false, reason};
    }
    // Encoded straight into the new file: the entries and banner lines are
    // written from the image itself, and a large image is not copied first.
    return replaceFileContents(
        path, [&image](ByteSink& sink) { return encodeInto(image, sink); }, systemFileCalls());
}

} // namespace confman
