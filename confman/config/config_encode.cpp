#include "confman/config/config_encode.h"

#include "confman/config/config_image.h"

#include "common/le_bytes.h"

#include <algorithm>
#include <array>
#include <limits>

namespace confman {

namespace {

constexpr std::size_t MAX_COUNT = std::numeric_limits<std::int16_t>::max();

void appendWord(std::vector<std::uint8_t>& out, std::int16_t value) {
    std::array<std::uint8_t, 2> bytes{};
    le::putS16(bytes, 0, value);
    out.insert(out.end(), bytes.begin(), bytes.end());
}

template <std::size_t N>
void appendBytes(std::vector<std::uint8_t>& out, std::span<const std::uint8_t, N> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

void appendRecord(std::vector<std::uint8_t>& out, const ConfigRecord& record) {
    const std::size_t start = out.size();
    appendBytes(out, record.bytes());
    const auto unused =
        out.begin() + static_cast<std::ptrdiff_t>(start + record_layout::BANNER_UNUSED.offset);
    std::fill_n(unused, record_layout::BANNER_UNUSED.size, std::uint8_t{0});
}

void appendMenuTable(std::vector<std::uint8_t>& out, const Menu& menu) {
    std::array<std::uint8_t, MenuTable::SIZE> bytes{};
    std::copy_n(menu.header.bytes().begin(), bytes.size(), bytes.begin());
    le::put32(bytes, menu_table_layout::ENTRIES.offset, 0);
    le::putS16(bytes, menu_table_layout::ENTRY_COUNT.offset,
               static_cast<std::int16_t>(menu.entries.size()));
    appendBytes(out, std::span<const std::uint8_t, MenuTable::SIZE>(bytes));
}

} // namespace

bool encodeConfiguration(const ConfigImage& image, std::vector<std::uint8_t>& out,
                         std::string& reason) {
    if (!bannerSizeFits(image.record)) {
        reason = "Banner size out of range.";
        return false;
    }
    if (image.menus.size() > MAX_COUNT) {
        reason = "Too many menus to store.";
        return false;
    }
    if (std::any_of(image.menus.begin(), image.menus.end(),
                    [](const Menu& menu) { return menu.entries.size() > MAX_COUNT; })) {
        reason = "Too many entries in a menu to store.";
        return false;
    }

    out.clear();
    appendWord(out, CONFIG_FORMAT_VERSION);
    appendRecord(out, image.record);

    const ConstBannerSettings banner = image.record.banner();
    const auto width = static_cast<std::size_t>(banner.width());
    for (std::int16_t line = 0; line < banner.height(); ++line) {
        const BannerLine& text = image.bannerLines[static_cast<std::size_t>(line)];
        out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(width));
    }

    appendWord(out, static_cast<std::int16_t>(image.menus.size()));
    for (const Menu& menu : image.menus) {
        appendMenuTable(out, menu);
    }
    for (const Menu& menu : image.menus) {
        for (const CmdMenu& entry : menu.entries) {
            appendBytes(out, entry.bytes());
        }
    }
    return true;
}

} // namespace confman
