#include "confman/kit/attributes.h"
#include "confman/kit/cell_style.h"

#include <gtest/gtest.h>

namespace {

using namespace kit;

struct LogicalCase {
    int logical;
    std::uint8_t colour;
    std::uint8_t mono;
};

TEST(LogicalAttributes, ColourAndMonochromeColumns) {
    const LogicalCase cases[] = {
        {0, 0x07, MONO_NORMAL},   // white on black
        {1, 0x17, MONO_NORMAL},   // white on blue
        {2, 0x71, MONO_REVERSE},  // blue on white
        {3, 0x1F, MONO_BRIGHT},   // bright white on blue
        {5, 0x71, MONO_BRIGHT},   // blue on white
        {6, 0x04, MONO_REVERSE},  // red on black
        {8, 0x13, MONO_BRIGHT},   // cyan on blue
        {9, 0x30, MONO_REVERSE},  // black on cyan
        {17, 0x1D, MONO_REVERSE}, // bright magenta on blue
        {35, 0x47, MONO_NORMAL},  // white on red
        {36, 0x1E, MONO_BRIGHT},  // yellow on blue
        {4, 0x07, MONO_NORMAL},   // not in the table
        {-1, 0x07, MONO_NORMAL},
    };
    for (const LogicalCase& c : cases) {
        EXPECT_EQ(logicalAttribute(c.logical, VIDEO_MODE_COLOUR80), c.colour) << c.logical;
        EXPECT_EQ(logicalAttribute(c.logical, 0), c.mono) << c.logical;
        EXPECT_EQ(logicalAttribute(c.logical, VIDEO_MODE_BW80), c.mono) << c.logical;
        EXPECT_EQ(logicalAttribute(c.logical, VIDEO_MODE_MONO), c.mono) << c.logical;
    }
}

struct StyleCase {
    std::uint8_t attr;
    Rendering rendering;
    CellStyle style;
};

TEST(CellStyle, RendersColoursBrightnessAndMonochrome) {
    const StyleCase cases[] = {
        // PC blue, cyan, red and brown are ANSI 4, 6, 1 and 3.
        {0x71, Rendering::COLOUR16, {4, 7}},
        {0x13, Rendering::COLOUR16, {6, 4}},
        {0x47, Rendering::COLOUR16, {7, 1}},
        {0x06, Rendering::COLOUR16, {3, 0}},
        // Bright foregrounds are colours 8-15 with 16 colours, bold with 8.
        {0x1F, Rendering::COLOUR16, {15, 4}},
        {0x1E, Rendering::COLOUR16, {11, 4}},
        {0x1D, Rendering::COLOUR8, {5, 4, true}},
        {0x1F, Rendering::COLOUR8, {7, 4, true}},
        // Monochrome: normal, bright, reverse, underline, invisible.
        {0x07, Rendering::MONO, {}},
        {0x0F, Rendering::MONO, {-1, -1, true}},
        {0x70, Rendering::MONO, {-1, -1, false, true}},
        {0x01, Rendering::MONO, {-1, -1, false, false, true}},
        {0x09, Rendering::MONO, {-1, -1, true, false, true}},
        {0x00, Rendering::MONO, {-1, -1, false, false, false, true}},
        // A colour attribute shown on a monochrome screen falls into one of the looks.
        {0x17, Rendering::MONO, {}},
    };
    for (const StyleCase& c : cases) {
        const CellStyle s = cellStyle(c.attr, c.rendering);
        EXPECT_EQ(s, c.style) << std::hex << int{c.attr} << " rendering "
                              << static_cast<int>(c.rendering) << ": fg " << std::dec
                              << s.foreground << " bg " << s.background << " bold " << s.bold
                              << " reverse " << s.reverse << " underline " << s.underline;
    }
}

} // namespace
