/*
 * Assembles a configuration file in memory as version word, record, banner lines, menu count, menu
 * headers and menu entries. The random maker fills the parts, and build() then overwrites the size
 * and count fields inside copies of them, so the stored parts stay as they were.
 */
#include "tests/support/config_file_builder.h"

namespace test_support {

namespace {

Bytes randomBytes(std::mt19937& random, std::size_t count) {
    std::uniform_int_distribution<int> byte(0, 255);
    Bytes bytes(count);
    for (std::uint8_t& b : bytes) {
        b = static_cast<std::uint8_t>(byte(random));
    }
    return bytes;
}

} // namespace

// Low byte first, so 0x1234 is stored as 34 12. Bits above 16 are dropped, and an offset past the
// end throws.
void putWord(Bytes& bytes, std::size_t offset, int value) {
    bytes.at(offset) = static_cast<std::uint8_t>(value & 0xFF);
    bytes.at(offset + 1) = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

Bytes ConfigFileBytes::build() const {
    Bytes file;
    Bytes word(2);
    putWord(word, 0, version);
    file.insert(file.end(), word.begin(), word.end());

    Bytes rec = record;
    putWord(rec, 1662 + 12, bannerHeight);
    putWord(rec, 1662 + 10, bannerWidth);
    file.insert(file.end(), rec.begin(), rec.end());

    // The lines go out as they stand; bannerHeight is not derived from them, so the caller keeps
    // the two in step.
    for (const Bytes& line : bannerLines) {
        file.insert(file.end(), line.begin(), line.end());
    }
    putWord(word, 0, static_cast<int>(menus.size()));
    file.insert(file.end(), word.begin(), word.end());
    // All headers come before any entry: menus with 2 and 1 entries give header, header, then
    // three entries.
    for (const MenuBytes& menu : menus) {
        Bytes header = menu.header;
        putWord(header, 4, static_cast<int>(menu.entries.size()));
        file.insert(file.end(), header.begin(), header.end());
    }
    for (const MenuBytes& menu : menus) {
        for (const Bytes& entry : menu.entries) {
            file.insert(file.end(), entry.begin(), entry.end());
        }
    }
    return file;
}

// The parts are drawn in a fixed order, so the same generator state and arguments give the same
// file. A 3 by 30 banner with entry counts {2, 1} builds to 2 + 2100 + 90 + 2 + 92 + 393 = 2679
// bytes.
ConfigFileBytes randomConfigFile(std::mt19937& random, int bannerHeight, int bannerWidth,
                                 const std::vector<int>& entryCounts) {
    ConfigFileBytes file;
    file.record = randomBytes(random, 2100);
    file.bannerHeight = bannerHeight;
    file.bannerWidth = bannerWidth;
    for (int line = 0; line < bannerHeight; ++line) {
        file.bannerLines.push_back(randomBytes(random, static_cast<std::size_t>(bannerWidth)));
    }
    for (int count : entryCounts) {
        MenuBytes menu{randomBytes(random, 46), {}};
        for (int i = 0; i < count; ++i) {
            menu.entries.push_back(randomBytes(random, 131));
        }
        file.menus.push_back(menu);
    }
    return file;
}

} // namespace test_support
