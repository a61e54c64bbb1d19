/*
 * Makes and handles configuration files for tests without storing any on disk as fixtures. A shape
 * fixes the sizes and counts, randomFile fills the rest with random bytes, and loadBytes passes
 * such bytes through confman's own loader by way of a temporary file. encoded takes the loaded
 * image back to bytes, so a test can compare both ends of a round trip. replaceAfter works on
 * texts instead, making one located edit.
 */
#include "text_fixtures.h"

#include "config_file/config_encode.h"
#include "config_file/config_store.h"
#include "tests/support/config_file_builder.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace j6cfg_test {

const std::vector<FileShape>& roundTripShapes() {
    static const std::vector<FileShape> shapes = {
        {0, 0, {}},   {3, 20, {0}}, {25, 81, {16, 0, 3}},     {1, 1, {1}},
        {0, 81, {2}}, {24, 0, {}},  {5, 30, {10, 16, 8, 11}}, {2, 40, {17, 0, 0, 40}},
    };
    return shapes;
}

Bytes randomFile(std::mt19937& random, const FileShape& shape, int nulDensity) {
    Bytes file = test_support::randomConfigFile(random, shape.bannerHeight, shape.bannerWidth,
                                                shape.entryCounts)
                     .build();
    if (nulDensity > 0) {
        std::uniform_int_distribution<int> pick(0, nulDensity - 1);
        // The menu count follows the fixed part and the banner cells, so its place moves with the
        // shape: for height 3 and width 20 it is 2 + 2100 + 60 = 2162.
        const std::size_t countsAt = 2 + 2100 +
                                     static_cast<std::size_t>(shape.bannerHeight) *
                                         static_cast<std::size_t>(shape.bannerWidth);
        // Starting at 2 keeps the file's first two bytes as the builder made them.
        for (std::size_t i = 2; i < file.size(); ++i) {
            // The banner's size and the counts stay as the shape says.
            const bool bannerSize = i >= 2 + 1672 && i < 2 + 1676;
            const bool menuCount = i >= countsAt && i < countsAt + 2;
            // After the two-byte menu count comes a 46-byte block for each menu, with its entry
            // count in bytes 4 and 5. Zeroing one would change how much of the file belongs to
            // that menu.
            const bool entryCount = i >= countsAt + 2 &&
                                    i < countsAt + 2 + 46 * shape.entryCounts.size() &&
                                    (i - countsAt - 2) % 46 >= 4 && (i - countsAt - 2) % 46 < 6;
            if (!bannerSize && !menuCount && !entryCount && pick(random) == 0) {
                file[i] = 0;
            }
        }
    }
    return file;
}

bool loadBytes(const Bytes& file, confman::ConfigImage& image) {
    test_support::TempDir dir;
    EXPECT_TRUE(test_support::writeFile(dir.file("in.cfg"), file));
    return confman::loadStatus(confman::loadConfiguration(image, dir.file("in.cfg"))) ==
           confman::LoadStatus::LOADED;
}

Bytes encoded(const confman::ConfigImage& image) {
    Bytes out;
    const j6::Result<void> stored = confman::encodeConfiguration(image, out);
    EXPECT_TRUE(stored.ok()) << (stored ? "" : stored.error());
    return out;
}

std::string replaceAfter(const std::string& text, const std::string& anchor,
                         const std::string& from, const std::string& to, int* line) {
    const std::size_t start = text.find(anchor);
    // The search starts at the anchor's first character, so `from` may lie inside the anchor
    // itself.
    const std::size_t at = start == std::string::npos ? start : text.find(from, start);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no \"" << from << "\" after \"" << anchor << "\"";
        return text;
    }
    if (line != nullptr) {
        *line = 1 + static_cast<int>(std::count(
                        text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    }
    std::string out = text;
    out.replace(at, from.size(), to);
    return out;
}

} // namespace j6cfg_test
