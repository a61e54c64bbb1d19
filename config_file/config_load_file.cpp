// Loading the configuration file at a path: its bytes, then the load from them.
#include "config_file/config_encode.h"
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

// How far the layout reaches by what the load found: for a file that
// loaded, the whole of it; for missing records, the end of those counted;
// otherwise no further than what was read, since more bytes would not
// change the outcome.
std::size_t layoutEnd(const LoadResult& result, const ConfigImage& loaded) {
    if (result.ok()) {
        return encodedSize(loaded);
    }
    const LoadFailure& failure = result.error();
    const auto missing = static_cast<std::size_t>(failure.expected - failure.found);
    switch (failure.part) {
    case FilePart::VERSION_WORD:
        return failure.kind == LoadFailureKind::VERSION_WORD_SHORT ? file_layout::VERSION.end() : 0;
    case FilePart::MENU_TABLE:
        return failure.offset + missing * MenuTable::SIZE;
    case FilePart::CMD_MENU:
        return failure.offset + missing * CmdMenu::SIZE;
    default:
        return 0;
    }
}

} // namespace

LoadResult loadConfiguration(ConfigImage& image, const std::string& path) {
    FileInput file(path);
    if (file.openError() != 0) {
        return j6::fail(
            LoadFailure{.kind = LoadFailureKind::CANNOT_OPEN, .systemError = file.openError()});
    }
    std::vector<std::uint8_t> bytes;
    std::size_t wanted =
        std::min(file.regularSize().value_or(file_layout::RECORD.end()), WHOLE_FILE_LIMIT);
    ConfigImage loaded;
    for (;;) {
        file.readUpTo(bytes, wanted);
        const LoadResult result = loadConfigurationFromBytes(loaded, bytes);
        // The layout asks for bytes not read yet: the file may have them.
        const std::size_t end = layoutEnd(result, loaded);
        if (end > bytes.size() && !file.ended()) {
            wanted = end;
            continue;
        }
        if (result.ok()) {
            image = std::move(loaded);
        }
        return result;
    }
}

} // namespace confman
