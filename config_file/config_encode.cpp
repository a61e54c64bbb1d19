#include "config_file/config_encode.h"

#include "config_file/config_image.h"

#include "common/le_bytes.h"
#include "config_file/record_copy.h"

#include <algorithm>
#include <array>
#include <limits>
#include <span>

namespace confman {

namespace {

constexpr std::size_t MAX_COUNT = std::numeric_limits<std::int16_t>::max();

void appendWord(std::vector<std::uint8_t>& out, std::int16_t value) {
    std::array<std::uint8_t, 2> bytes{};
    le::putS16(bytes, 0, value);
    out.insert(out.end(), bytes.begin(), bytes.end());
}

void append(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

void appendRecord(std::vector<std::uint8_t>& out, const ConfigRecord& record) {
    std::array<std::uint8_t, ConfigRecord::SIZE> bytes = copyOf(record.bytes());
    le::put32(bytes, record_layout::BANNER_UNUSED, 0);
    append(out, bytes);
}

void appendMenuTable(std::vector<std::uint8_t>& out, const Menu& menu) {
    std::array<std::uint8_t, MenuTable::SIZE> bytes = copyOf(menu.header.bytes());
    le::put32(bytes, menu_table_layout::ENTRIES, 0);
    le::putS16(bytes, menu_table_layout::ENTRY_COUNT,
               static_cast<std::int16_t>(menu.entries.size()));
    append(out, bytes);
}

} // namespace

std::size_t encodedSize(const ConfigImage& image) {
    const std::int16_t height = le::getS16(image.record.bytes(), record_layout::BANNER_HEIGHT);
    const std::int16_t width = le::getS16(image.record.bytes(), record_layout::BANNER_WIDTH);
    std::size_t size = 2 + ConfigRecord::SIZE + static_cast<std::size_t>(height * width) + 2 +
                       image.menus.size() * MenuTable::SIZE;
    for (const Menu& menu : image.menus) {
        size += menu.entries.size() * CmdMenu::SIZE;
    }
    return size;
}

j6::Result<void> canEncode(const ConfigImage& image) {
    if (!bannerSizeFits(image.record)) {
        return j6::fail("Banner size out of range.");
    }
    if (image.menus.size() > MAX_COUNT) {
        return j6::fail("Too many menus to store.");
    }
    if (std::any_of(image.menus.begin(), image.menus.end(),
                    [](const Menu& menu) { return menu.entries.size() > MAX_COUNT; })) {
        return j6::fail("Too many entries in a menu to store.");
    }
    return {};
}

j6::Result<void> encodeConfiguration(const ConfigImage& image, std::vector<std::uint8_t>& out) {
    if (j6::Result<void> storable = canEncode(image); !storable) {
        return storable;
    }
    out.clear();
    out.reserve(encodedSize(image));
    appendWord(out, CONFIG_FORMAT_VERSION);
    appendRecord(out, image.record);
    const std::int16_t height = le::getS16(image.record.bytes(), record_layout::BANNER_HEIGHT);
    const auto width =
        static_cast<std::size_t>(le::getS16(image.record.bytes(), record_layout::BANNER_WIDTH));
    for (std::int16_t line = 0; line < height; ++line) {
        append(out, std::span(image.bannerLines[static_cast<std::size_t>(line)]).first(width));
    }
    appendWord(out, static_cast<std::int16_t>(image.menus.size()));
    for (const Menu& menu : image.menus) {
        appendMenuTable(out, menu);
    }
    for (const Menu& menu : image.menus) {
        for (const CmdMenu& entry : menu.entries) {
            append(out, entry.bytes());
        }
    }
    return {};
}

} // namespace confman
