// Builds configuration files byte by byte for the tests, independently of the
// library's writer: random filler everywhere, with the counts and the banner
// size set where the reader needs them.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace test_support {

using Bytes = std::vector<std::uint8_t>;

struct MenuBytes {
    Bytes header;               // 46 bytes; its entry count is set by build()
    std::vector<Bytes> entries; // 131 bytes each
};

struct ConfigFileBytes {
    int version = 8;
    Bytes record = Bytes(2100, 0); // banner height and width are set by build()
    int bannerHeight = 0;
    int bannerWidth = 0;
    std::vector<Bytes> bannerLines; // bannerHeight lines of bannerWidth bytes
    std::vector<MenuBytes> menus;

    // The whole file.
    Bytes build() const;
};

// A file whose every meaningless byte is random: record, banner lines,
// menu headers and entries, with entryCounts[i] entries in menu i.
ConfigFileBytes randomConfigFile(std::mt19937& random, int bannerHeight, int bannerWidth,
                                 const std::vector<int>& entryCounts);

void putWord(Bytes& bytes, std::size_t offset, int value);

} // namespace test_support
