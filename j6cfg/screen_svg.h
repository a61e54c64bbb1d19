// The shell's screen (config_file/screen_model.h) as a picture: SVG with a
// rectangle for each run of cells of one background and the characters in a
// monospace font in their foreground colours, and an HTML page that embeds
// it with each part's name shown on hover.
#pragma once

#include <cstdint>
#include <string>

namespace confman {
class ScreenPicture;
}

namespace j6cfg {

// The size of one cell in the picture, in pixels.
inline constexpr int CELL_WIDTH = 10;
inline constexpr int CELL_HEIGHT = 20;

// "#RRGGBB" of a PC text colour (0-15).
std::string pcColor(std::uint8_t color);

std::string screenToSvg(const confman::ScreenPicture& picture);

// title: the page's title, as plain text.
std::string screenToHtml(const confman::ScreenPicture& picture, const std::string& title);

} // namespace j6cfg
