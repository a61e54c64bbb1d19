// Any file content: the load ends with a result, the same from the file as
// from its bytes; whatever loads writes out as a file that loads to the same
// bytes again, and its screen (with every overlay) and its layout check are
// drawn and made without a fault.
#include "config_file/config_encode.h"
#include "config_file/config_image.h"
#include "config_file/config_store.h"
#include "config_file/layout_check.h"
#include "config_file/screen_model.h"
#include "scratch_dir.h"

#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_test::scratchDir();
    fuzz_test::writeFile("in.cfg", std::span(data, size));

    confman::ConfigImage image;
    const confman::LoadResult result = confman::loadConfiguration(image, "in.cfg");
    // The file's bytes load as the file does, to the same value.
    confman::ConfigImage fromBytes;
    const confman::LoadResult direct =
        confman::loadConfigurationFromBytes(fromBytes, std::span(data, size));
    if (direct.ok() != result.ok() || (!result.ok() && !(direct.error() == result.error()))) {
        std::abort();
    }
    if (!result.ok()) {
        return 0;
    }
    for (const confman::Overlay& overlay : confman::overlaysOf(image)) {
        const confman::ScreenPicture picture = confman::drawScreen(image, overlay);
        for (const confman::ScreenRect& rect : picture.rects()) {
            if (rect.row < 0 || rect.column < 0 || rect.row + rect.height > confman::SCREEN_ROWS ||
                rect.column + rect.width > confman::SCREEN_COLUMNS) {
                std::abort(); // a rectangle is the part on the screen
            }
        }
    }
    (void)confman::checkLayout(image);
    std::vector<std::uint8_t> first;
    if (!confman::encodeConfiguration(image, first)) {
        std::abort(); // a loaded image must be storable
    }
    fuzz_test::writeFile("again.cfg", first);
    confman::ConfigImage again;
    if (confman::loadStatus(confman::loadConfiguration(again, "again.cfg")) !=
        confman::LoadStatus::LOADED) {
        std::abort();
    }
    std::vector<std::uint8_t> second;
    if (!confman::encodeConfiguration(again, second) || second != first) {
        std::abort();
    }
    return 0;
}
