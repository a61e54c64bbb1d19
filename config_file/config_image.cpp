#include "config_file/config_image.h"

#include "config_file/text_slot.h"

namespace confman {

std::string ConfigImage::bannerText(std::size_t line) const {
    if (line >= BANNER_LINE_COUNT) {
        return {};
    }
    return readRecordText(bannerLines[line]);
}

bool ConfigImage::setBannerText(std::size_t line, std::string_view text) {
    if (line >= BANNER_LINE_COUNT) {
        return false;
    }
    return writeRecordText(bannerLines[line], text);
}

bool bannerSizeFits(const ConfigRecord& record) {
    const ConstBannerSettings banner = record.banner();
    return banner.height() >= 0 && banner.height() <= MAX_BANNER_HEIGHT && banner.width() >= 0 &&
           banner.width() <= MAX_BANNER_WIDTH;
}

} // namespace confman
