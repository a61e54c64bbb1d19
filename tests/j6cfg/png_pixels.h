// The pixels of a PNG file, read with libpng, for tests that look at a
// screenshot.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace j6cfg_test {

struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};

class PngPixels {
  public:
    // Nothing when the file is not a PNG libpng can read.
    static std::optional<PngPixels> read(const std::string& path);

    int width() const { return width_; }
    int height() const { return height_; }
    Rgb at(int x, int y) const;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> rgb_;
};

// "#RRGGBB" as a colour.
Rgb rgbOf(const std::string& hex);

// "#RRGGBB" of a colour, for messages.
std::string hexOf(Rgb color);

} // namespace j6cfg_test
