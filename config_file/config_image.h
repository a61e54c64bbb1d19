// The in-memory image of the configuration file: the record, the banner
// text lines and the pull-down menus.
//
// The image is a plain value: the screens change its parts in place, the
// menu editor inserts into and erases from the vectors, and the file code
// (config_store.h) reads and writes it as a whole. A new image is all zero
// with no menus; setDefaultConfiguration fills in the built-in defaults.
#pragma once

#include "config_file/config_record.h"
#include "config_file/menu_records.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace confman {

// The banner text: 25 line buffers of 81 bytes (80 characters and a NUL).
inline constexpr std::size_t BANNER_LINE_COUNT = 25;
inline constexpr std::size_t BANNER_LINE_SIZE = 81;
using BannerLine = std::array<std::uint8_t, BANNER_LINE_SIZE>;

// The file stores the first `height` lines of the banner, `width` bytes of
// each; these are the largest sizes the line table holds.
inline constexpr std::int16_t MAX_BANNER_HEIGHT = BANNER_LINE_COUNT;
inline constexpr std::int16_t MAX_BANNER_WIDTH = BANNER_LINE_SIZE;

// The version word that begins the file.
inline constexpr std::int16_t CONFIG_FORMAT_VERSION = 8;

class ConfigImage {
  public:
    ConfigRecord record;
    std::array<BannerLine, BANNER_LINE_COUNT> bannerLines{};
    std::vector<Menu> menus;

    // The text of banner line `line` (at most 80 characters; "" for a line
    // number outside the table).
    std::string bannerText(std::size_t line) const;

    // Stores text as banner line `line`, at most 80 characters and a NUL; the
    // bytes after the NUL keep their values. Returns false, changing nothing,
    // for a line number outside the table; otherwise true when the whole text
    // fitted.
    bool setBannerText(std::size_t line, std::string_view text);
};

// True when the banner's stored height and width fit the line table, so the
// file can hold its lines.
bool bannerSizeFits(const ConfigRecord& record);

} // namespace confman
