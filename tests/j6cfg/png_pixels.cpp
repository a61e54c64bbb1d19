/*
 * Reads a whole PNG into one RGB buffer, row after row, through libpng's simplified interface and
 * hands out single pixels from it; colours convert to and from "#RRGGBB" so that tests can compare
 * them as text.
 */
#include "png_pixels.h"

#include <png.h>

#include <cassert>
#include <cstdio>

namespace j6cfg_test {

std::optional<PngPixels> PngPixels::read(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return std::nullopt;
    }
    // Asking for RGB makes libpng convert whatever the file holds, so at() can count on three
    // bytes a pixel.
    image.format = PNG_FORMAT_RGB;
    PngPixels pixels;
    pixels.width_ = static_cast<int>(image.width);
    pixels.height_ = static_cast<int>(image.height);
    pixels.rgb_.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.rgb_.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return std::nullopt;
    }
    return pixels;
}

Rgb PngPixels::at(int x, int y) const {
    assert(x >= 0 && x < width_ && y >= 0 && y < height_);
    // In a picture 800 wide, pixel (5, 2) starts at (2 * 800 + 5) * 3 = 4815.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                           static_cast<std::size_t>(x)) *
                          3;
    return {rgb_[i], rgb_[i + 1], rgb_[i + 2]};
}

Rgb rgbOf(const std::string& hex) {
    assert(hex.size() == 7 && hex[0] == '#');
    const auto part = [&hex](std::size_t at) {
        return static_cast<std::uint8_t>(std::stoi(hex.substr(at, 2), nullptr, 16));
    };
    return {part(1), part(3), part(5)};
}

std::string hexOf(Rgb color) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", color.red, color.green, color.blue);
    return text;
}

} // namespace j6cfg_test
