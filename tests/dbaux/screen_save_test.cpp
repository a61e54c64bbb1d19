// The screen save and restore over the BIOS data area, the text memory and
// the simulated colour adapter ports.
#include "dbaux/screen_save.h"

#include "common/le_bytes.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>

namespace {

using namespace dbaux;

// One byte vector stands for the whole memory, and the BIOS and port simulations work on it
// through the shared area. Tests can therefore plant values in bytes and read effects back from
// it. The members are built in declaration order, so bytes must come before area, and area before
// bios, ports and screen.
class ScreenSaveTest : public ::testing::Test {
  protected:
    ScreenSaveTest() : bytes(AREA_SIZE), area(bytes), bios(area), ports(area) {}

    void setMode(std::uint8_t mode, std::uint8_t page, std::uint16_t shape,
                 std::uint16_t position) {
        const auto d = std::span(bytes).subspan(0x400, 0x100);
        le::put8(d, bda_layout::VIDEO_MODE, mode);
        le::put8(d, bda_layout::ACTIVE_PAGE, page);
        le::put16(d, bda_layout::CURSOR_SHAPE, shape);
        // Each page has its own cursor word: page 0 is at 0x450 and page 1 at 0x452.
        le::put16(d, bda_layout::cursorPosition(page), position);
    }
    void fill(std::size_t linear, std::uint8_t seed) {
        for (std::size_t i = 0; i < SCREEN_BYTES; ++i) {
            // The pattern wraps every 256 bytes. Regions filled with different seeds differ at
            // every offset, so a copy shows which one it came from.
            bytes[linear + i] = static_cast<std::uint8_t>(seed + i);
        }
    }
    bool holds(std::size_t linear, const std::array<std::uint8_t, SCREEN_BYTES>& image) {
        return std::equal(image.begin(), image.end(), bytes.begin() + linear);
    }
    // Checks the port and the timing of each write while collecting the values, so a caller
    // compares only the sequence.
    std::vector<std::uint8_t> modeControlWrites() {
        std::vector<std::uint8_t> values;
        for (const PortWrite& w : ports.writes()) {
            EXPECT_EQ(w.port, PORT_MODE_CONTROL);
            EXPECT_TRUE(w.atRetraceStart) << "switched outside the start of a retrace";
            values.push_back(w.value);
        }
        return values;
    }

    std::vector<std::uint8_t> bytes;
    SharedArea area;
    AreaVideoBios bios;
    AreaPorts ports;
    ScreenSave screen{area, bios, ports};
    std::array<std::uint8_t, SCREEN_BYTES> buffer{};
};

TEST_F(ScreenSaveTest, MonochromeReadsSegmentB000AndNeverTouchesThePorts) {
    setMode(7, 0, 0x0B0C, 0x0A05);
    fill(0xB0000, 1);
    fill(0xB8000, 2);
    screen.save_screen(buffer);
    EXPECT_TRUE(holds(0xB0000, buffer));
    EXPECT_TRUE(ports.writes().empty());
    EXPECT_EQ(ports.statusReads(), 0u);
    EXPECT_EQ(screen.saved().cursorPosition, 0x0A05);
    EXPECT_EQ(screen.saved().cursorShape, 0x0B0C);
}

TEST_F(ScreenSaveTest, ColourPageOneIsReadFromB800_1000WithTheSignalOff) {
    // Page 1 begins 0x1000 bytes after page 0, at 0xB9000. Page 0 gets another seed, so reading
    // the wrong page fails.
    setMode(3, 1, 0x0607, 0x1804);
    fill(0xB8000, 1);
    fill(0xB9000, 9);
    screen.save_screen(buffer);
    EXPECT_TRUE(holds(0xB9000, buffer));
    // 0x21 is 0x29 without bit 3, the video enable bit of the colour adapter, so the last write
    // turns the picture back on.
    EXPECT_EQ(modeControlWrites(), (std::vector<std::uint8_t>{0x21, 0x21, 0x29}));
    EXPECT_EQ(bytes[0x465], 0x29) << "the last value stays in the data area";
    EXPECT_EQ(screen.saved().page, 1);
    EXPECT_EQ(screen.saved().cursorPosition, 0x1804);
}

TEST_F(ScreenSaveTest, RestoreWithTheModeUnchangedDoesNotSetTheMode) {
    setMode(3, 1, 0x0607, 0x1804);
    fill(0xB9000, 9);
    screen.save_screen(buffer);
    fill(0xB9000, 50); // the shell drew over it and moved the cursor
    // The mode stays 3 while page, shape and position change, so the restore has to bring back all
    // three without a mode set.
    setMode(3, 0, 0x2000, 0x0000);
    ASSERT_TRUE(screen.restore_screen(buffer));
    EXPECT_EQ(std::count(bios.calls().begin(), bios.calls().end(), 0x00), 0);
    // The first 0x0F and 0x03 come from the save. The restore asks for the mode again, then sets
    // cursor shape, cursor position and active page.
    EXPECT_EQ(bios.calls(), (std::vector<std::uint8_t>{0x0F, 0x03, 0x0F, 0x01, 0x02, 0x05}));
    EXPECT_TRUE(holds(0xB9000, buffer));
    EXPECT_EQ(bytes[0x462], 1);
    EXPECT_EQ(le::get16(bytes, 0x460), 0x0607);
    EXPECT_EQ(le::get16(bytes, 0x452), 0x1804);
}

TEST_F(ScreenSaveTest, RestoreAfterAModeChangeSetsTheSavedModeFirst) {
    setMode(7, 0, 0x0B0C, 0x0102);
    fill(0xB0000, 3);
    screen.save_screen(buffer);
    // Mode 3 shows memory at 0xB8000 and mode 7 at 0xB0000, so the saved mode has to be back
    // before the rest. The call 0x00 therefore comes right after the restore's mode query.
    setMode(3, 0, 0x0607, 0);
    ASSERT_TRUE(screen.restore_screen(buffer));
    EXPECT_EQ(bios.calls(), (std::vector<std::uint8_t>{0x0F, 0x03, 0x0F, 0x00, 0x01, 0x02, 0x05}));
    EXPECT_EQ(bytes[0x449], 7);
    EXPECT_TRUE(holds(0xB0000, buffer));
    EXPECT_TRUE(ports.writes().empty()) << "mode 7 is restored without the ports";
}

TEST_F(ScreenSaveTest, RestoreWithoutASaveChangesNothing) {
    setMode(3, 0, 0x0607, 0x0102);
    fill(0xB8000, 4);
    // A copy of the whole memory, so a stray write anywhere would show.
    const std::vector<std::uint8_t> before = bytes;
    EXPECT_FALSE(screen.restore_screen(buffer));
    EXPECT_TRUE(bios.calls().empty());
    EXPECT_TRUE(ports.writes().empty());
    EXPECT_TRUE(bytes == before);
}

} // namespace
