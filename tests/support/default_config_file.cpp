/*
 * Saves the built-in defaults with the library's own writer into a temporary directory and reads
 * the bytes back; a failed save gives an empty vector.
 */
#include "tests/support/default_config_file.h"

#include "config_file/config_image.h"
#include "config_file/config_store.h"
#include "tests/support/temp_dir.h"

namespace test_support {

std::vector<std::uint8_t> defaultFileBytes() {
    confman::ConfigImage defaults;
    confman::setDefaultConfiguration(defaults);
    const TempDir dir;
    if (!confman::saveConfiguration(defaults, dir.file("j6.cfg")).ok()) {
        return {};
    }
    return readFile(dir.file("j6.cfg"));
}

} // namespace test_support
