// Any text given to j6cfg load: it is taken or refused with faults that
// have a line, never harm; whatever is taken can be written, and its own
// text loads to the same file.
#include "config_file/config_encode.h"
#include "config_file/config_image.h"
#include "j6cfg/config_text.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    confman::ConfigImage image;
    std::vector<j6cfg::TextFault> faults;
    if (!j6cfg::configFromText(text, image, faults)) {
        const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        if (faults.empty()) {
            std::abort();
        }
        for (const j6cfg::TextFault& fault : faults) {
            if (fault.line < 1 || fault.line > lines || fault.message.empty()) {
                std::abort();
            }
        }
        return 0;
    }
    std::vector<std::uint8_t> first;
    if (!confman::encodeConfiguration(image, first)) {
        std::abort(); // a text that is taken must be storable
    }
    confman::ConfigImage again;
    if (!j6cfg::configFromText(j6cfg::configToText(image), again, faults)) {
        std::abort();
    }
    std::vector<std::uint8_t> second;
    if (!confman::encodeConfiguration(again, second) || second != first) {
        std::abort();
    }
    return 0;
}
