/*
 * Turns a ScreenPicture into markup by appending to one string. Both public picture functions go
 * through svg(), which lays down the backgrounds, then the characters and then, for the HTML page
 * alone, invisible named rectangles. SVG paints in document order, so this order keeps the
 * characters visible and puts the named rectangles on top, where the pointer meets them. The
 * layers line up because each turns cells into pixels with the same CELL_WIDTH and CELL_HEIGHT.
 */
#include "j6cfg/screen_svg.h"

#include "common/cp437.h"
#include "config_file/screen_model.h"

#include <array>

namespace j6cfg {

namespace {

using confman::SCREEN_COLUMNS;
using confman::SCREEN_ROWS;
using confman::ScreenCell;
using confman::ScreenPicture;

// The colours of the PC's text modes, as its colour adapter shows them.
constexpr std::array<const char*, 16> PALETTE{
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};

// The font's size, and where its baseline sits in a cell.
constexpr int FONT_SIZE = 16;
// Counted from the top of the cell: the text of row 2 gets y = 2 * 20 + 15 = 55, which leaves 5
// pixels below the baseline for descenders.
constexpr int BASELINE = 15;

void appendEscaped(std::string& out, char32_t c) {
    switch (c) {
    case U'&':
        out += "&amp;";
        break;
    case U'<':
        out += "&lt;";
        break;
    case U'>':
        out += "&gt;";
        break;
    default:
        cp437::appendUtf8(out, c);
    }
}

// UTF-8 text with the three characters that XML reserves escaped.
void appendEscaped(std::string& out, const std::string& text) {
    // Going byte by byte is enough, since in UTF-8 the bytes of a longer sequence are all 0x80 or
    // above and cannot be mistaken for one of the three.
    for (const char c : text) {
        if (c == '&' || c == '<' || c == '>') {
            appendEscaped(out, static_cast<char32_t>(c));
        } else {
            out += c;
        }
    }
}

// 0xFF is the no-break space of code page 437. Blank cells need no glyph, and leaving them out
// also keeps SVG's collapsing of white space from shifting the list of x positions against the
// characters.
bool isBlank(const ScreenCell& cell) {
    return cell.character == ' ' || cell.character == 0 || cell.character == 0xFF;
}

// Merges neighbouring cells of one background into a single rectangle. If columns 0 to 4 share a
// colour and column 5 differs, the rectangle has x 0 and width 50, and the next run starts at 5.
void appendBackgrounds(std::string& out, const ScreenPicture& picture) {
    for (int row = 0; row < SCREEN_ROWS; ++row) {
        int start = 0;
        // Runs one step past the last column so that the row's final run is written too; the bound
        // is tested before at() so that this step reads no cell.
        for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
            if (column < SCREEN_COLUMNS &&
                picture.at(row, column).back == picture.at(row, start).back) {
                continue;
            }
            out += "<rect x=\"" + std::to_string(start * CELL_WIDTH) + "\" y=\"" +
                   std::to_string(row * CELL_HEIGHT) + "\" width=\"" +
                   std::to_string((column - start) * CELL_WIDTH) + "\" height=\"" +
                   std::to_string(CELL_HEIGHT) + "\" fill=\"" +
                   pcColor(picture.at(row, start).back) + "\"/>\n";
            start = column;
        }
    }
}

// Each run of characters of one foreground, every character placed at its
// cell so that the font's own widths do not move it.
void appendTexts(std::string& out, const ScreenPicture& picture) {
    for (int row = 0; row < SCREEN_ROWS; ++row) {
        int column = 0;
        while (column < SCREEN_COLUMNS) {
            if (isBlank(picture.at(row, column))) {
                ++column;
                continue;
            }
            const std::uint8_t fore = picture.at(row, column).fore;
            std::string xs;
            std::string glyphs;
            // The first pass always succeeds, because the cell was just found not blank and gave
            // the colour. So column moves on and the outer loop ends.
            for (; column < SCREEN_COLUMNS && !isBlank(picture.at(row, column)) &&
                   picture.at(row, column).fore == fore;
                 ++column) {
                // One x for each character: a run at columns 3 and 4 gives "30 40".
                xs += (xs.empty() ? "" : " ") + std::to_string(column * CELL_WIDTH);
                appendEscaped(glyphs, cp437::toUnicode(picture.at(row, column).character));
            }
            out += "<text x=\"" + xs + "\" y=\"" + std::to_string(row * CELL_HEIGHT + BASELINE) +
                   "\" fill=\"" + pcColor(fore) + "\">" + glyphs + "</text>\n";
        }
    }
}

// Transparent rectangles over the parts, each with its name as a tooltip.
void appendNames(std::string& out, const ScreenPicture& picture) {
    // The fill is transparent rather than none because a shape without a fill does not react to
    // the pointer inside its area, and the tooltip would not show.
    out += "<g class=\"parts\" fill=\"transparent\">\n";
    for (const confman::ScreenRect& rect : picture.rects()) {
        if (rect.width == 0 || rect.height == 0) {
            continue;
        }
        out += "<rect x=\"" + std::to_string(rect.column * CELL_WIDTH) + "\" y=\"" +
               std::to_string(rect.row * CELL_HEIGHT) + "\" width=\"" +
               std::to_string(rect.width * CELL_WIDTH) + "\" height=\"" +
               std::to_string(rect.height * CELL_HEIGHT) + "\"><title>";
        appendEscaped(out, rect.name + (rect.cut ? " (cut at the screen's edge)" : ""));
        out += "</title></rect>\n";
    }
    out += "</g>\n";
}

std::string svg(const ScreenPicture& picture, bool withNames) {
    const std::string width = std::to_string(SCREEN_COLUMNS * CELL_WIDTH);
    const std::string height = std::to_string(SCREEN_ROWS * CELL_HEIGHT);
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width +
                      "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " + height +
                      "\">\n";
    // Adjoining rectangles share their edges; without crispEdges, smoothing could show seams
    // between them when the picture is scaled.
    out += "<g shape-rendering=\"crispEdges\">\n";
    appendBackgrounds(out, picture);
    out += "</g>\n<g font-family=\"monospace\" font-size=\"" + std::to_string(FONT_SIZE) + "\">\n";
    appendTexts(out, picture);
    out += "</g>\n";
    if (withNames) {
        appendNames(out, picture);
    }
    out += "</svg>\n";
    return out;
}

} // namespace

std::string pcColor(std::uint8_t color) {
    // The mask keeps the index inside the 16 entries: 0x1F gives entry 15.
    return PALETTE[color & 0x0F];
}

std::string screenToSvg(const ScreenPicture& picture) {
    return svg(picture, false);
}

std::string screenToHtml(const ScreenPicture& picture, const std::string& title) {
    std::string out = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
    appendEscaped(out, title);
    // The selector ".parts rect" relies on the class name that appendNames writes; change both
    // together.
    out += "</title>\n<style>\nbody { margin: 0; background: " + pcColor(picture.background.back) +
           "; }\nsvg { display: block; }\n.parts rect:hover { stroke: #FFFF55; stroke-width: 2; "
           "}\n</style>\n</head>\n<body>\n";
    out += svg(picture, true);
    out += "</body>\n</html>\n";
    return out;
}

} // namespace j6cfg
