// Loading the configuration file at a path: its bytes, then the load from them.
#include "config_file/config_file_layout.h"
#include "config_file/config_image.h"
#include "config_file/config_store.h"
#include "config_file/file_input.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace confman {

namespace {

// A regular file is read whole up to this size. Beyond it, and from a pipe
// or a device, which may never end, the bytes are read only as far as the
// layout asks: a writer that keeps its end open is not waited for.
constexpr std::size_t WHOLE_FILE_LIMIT = 16u << 20;

} // namespace

LoadResult loadConfiguration(ConfigImage& image, const std::string& path) {
    FileInput file(path);
    if (file.openError() != 0) {
        return {LoadFailure{.kind = LoadFailureKind::CANNOT_OPEN, .systemError = file.openError()},
                0};
    }
    std::vector<std::uint8_t> bytes;
    std::size_t wanted =
        std::min(file.regularSize().value_or(file_layout::RECORD.end()), WHOLE_FILE_LIMIT);
    ConfigImage loaded;
    for (;;) {
        file.readUpTo(bytes, wanted);
        const LoadResult result = loadConfigurationFromBytes(loaded, bytes);
        // The layout asks for bytes not read yet: the file may have them.
        if (result.layoutEnd > bytes.size() && !file.ended()) {
            wanted = result.layoutEnd;
            continue;
        }
        if (result.status() == LoadStatus::LOADED) {
            image = std::move(loaded);
        }
        return result;
    }
}

} // namespace confman
