/*
 * Guards the banner line table: a line number is checked before it indexes, and a record's stored
 * size is tested against the table's bounds.
 */
#include "config_file/config_image.h"

#include "common/le_bytes.h"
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
    // The words are signed, so stored bytes FF FF give -1 and fail; 25 lines of 81 bytes still
    // pass.
    const std::int16_t height = le::getS16(record.bytes(), record_layout::BANNER_HEIGHT);
    const std::int16_t width = le::getS16(record.bytes(), record_layout::BANNER_WIDTH);
    return height >= 0 && height <= MAX_BANNER_HEIGHT && width >= 0 && width <= MAX_BANNER_WIDTH;
}

} // namespace confman
