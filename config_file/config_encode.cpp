#include "config_file/config_encode.h"

#include "config_file/config_image.h"

#include "common/le_bytes.h"
#include "config_file/record_copy.h"

#include <algorithm>
#include <array>
#include <limits>

namespace confman {

namespace {

constexpr std::size_t MAX_COUNT = std::numeric_limits<std::int16_t>::max();

bool putWord(ByteSink& sink, std::int16_t value) {
    std::array<std::uint8_t, 2> bytes{};
    le::putS16(bytes, 0, value);
    return sink.put(bytes);
}

bool putRecord(ByteSink& sink, const ConfigRecord& record) {
    std::array<std::uint8_t, ConfigRecord::SIZE> bytes = copyOf(record.bytes());
    le::put32(bytes, record_layout::BANNER_UNUSED, 0);
    return sink.put(bytes);
}

bool putMenuTable(ByteSink& sink, const Menu& menu) {
    std::array<std::uint8_t, MenuTable::SIZE> bytes = copyOf(menu.header.bytes());
    le::put32(bytes, menu_table_layout::ENTRIES, 0);
    le::putS16(bytes, menu_table_layout::ENTRY_COUNT,
               static_cast<std::int16_t>(menu.entries.size()));
    return sink.put(bytes);
}

// Appends every piece to a vector sized for the whole file.
class VectorSink final : public ByteSink {
  public:
    explicit VectorSink(std::vector<std::uint8_t>& out) : out_(out) {}
    bool put(std::span<const std::uint8_t> bytes) override {
        out_.insert(out_.end(), bytes.begin(), bytes.end());
        return true;
    }

  private:
    std::vector<std::uint8_t>& out_;
};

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

} // namespace

bool canEncode(const ConfigImage& image, std::string& reason) {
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
    return true;
}

bool encodeInto(const ConfigImage& image, ByteSink& sink) {
    if (!putWord(sink, CONFIG_FORMAT_VERSION) || !putRecord(sink, image.record)) {
        return false;
    }
    const std::int16_t height = le::getS16(image.record.bytes(), record_layout::BANNER_HEIGHT);
    const auto width =
        static_cast<std::size_t>(le::getS16(image.record.bytes(), record_layout::BANNER_WIDTH));
    for (std::int16_t line = 0; line < height; ++line) {
        const BannerLine& text = image.bannerLines[static_cast<std::size_t>(line)];
        if (!sink.putLasting(std::span(text).first(width))) {
            return false;
        }
    }
    if (!putWord(sink, static_cast<std::int16_t>(image.menus.size()))) {
        return false;
    }
    for (const Menu& menu : image.menus) {
        if (!putMenuTable(sink, menu)) {
            return false;
        }
    }
    for (const Menu& menu : image.menus) {
        for (const CmdMenu& entry : menu.entries) {
            if (!sink.putLasting(entry.bytes())) {
                return false;
            }
        }
    }
    return true;
}

bool encodeConfiguration(const ConfigImage& image, std::vector<std::uint8_t>& out,
                         std::string& reason) {
    if (!canEncode(image, reason)) {
        return false;
    }
    out.clear();
    out.reserve(encodedSize(image));
    VectorSink sink(out);
    return encodeInto(image, sink);
}

} // namespace confman
