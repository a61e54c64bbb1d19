// The picture j6cfg render draws, as a real browser shows it: the default
// file and a changed one rendered, opened by headless Chromium and
// screenshotted; the screenshot's backgrounds at cells no glyph covers match
// the configuration, and the SVG's text fills match it too.
#include "config_file/config_image.h"
#include "config_file/screen_model.h"
#include "j6cfg/config_text.h"
#include "png_pixels.h"
#include "tests/support/default_config_file.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <fstream>
#include <optional>
#include <sstream>

namespace {

using j6cfg_test::PngPixels;
using j6cfg_test::rgbOf;
using test_support::ProgramRun;
using test_support::TempDir;

// The 80 x 25 screen is therefore 800 x 500 pixels, the size the browser window is given.
constexpr int CELL_WIDTH = 10, CELL_HEIGHT = 20; // the picture's cell, in pixels

// The PC colours the configuration names, as the picture must show them.
const char* const BLACK = "#000000";
const char* const BLUE = "#0000AA";
const char* const GREEN = "#00AA00";
const char* const CYAN = "#00AAAA";
const char* const RED = "#AA0000";
// The configuration's WHITE is the dim white of the PC palette, a light grey; the full white is
// BRIGHT_WHITE.
const char* const WHITE = "#AAAAAA";
const char* const YELLOW = "#FFFF55";
const char* const BRIGHT_WHITE = "#FFFFFF";

ProgramRun j6cfg(std::vector<std::string> args) {
    args.insert(args.begin(), J6CFG_PATH);
    return test_support::runProgram(args, {.timeLimitSeconds = 60});
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A screenshot of the page at path, 80 x 25 cells in size.
std::optional<PngPixels> screenshot(const TempDir& dir, const std::string& page) {
    // The screenshot goes into the test's own directory, and so does the browser profile, so no
    // other Chromium's state is used or changed. The window has exactly the picture's size and no
    // scroll bars, which keeps one screen cell at 10 x 20 pixels of the shot.
    const std::string shot = dir.file("shot.png");
    std::vector<std::string> args{"chromium",
                                  "--headless",
                                  "--disable-gpu",
                                  "--hide-scrollbars",
                                  "--user-data-dir=" + dir.file("profile"),
                                  "--window-size=" + std::to_string(80 * CELL_WIDTH) + "," +
                                      std::to_string(25 * CELL_HEIGHT),
                                  "--screenshot=" + shot,
                                  "file://" + page};
    if (::geteuid() == 0) {
        args.insert(args.begin() + 1, "--no-sandbox"); // Chromium's sandbox refuses root
    }
    const ProgramRun run = test_support::runProgram(args, {.timeLimitSeconds = 120});
    // An ASSERT cannot stand in a function that returns a value. After a failed run the shot is
    // usually missing, read gives nothing, and the caller's ASSERT_TRUE ends the test.
    EXPECT_EQ(run.status, 0) << run.err;
    return PngPixels::read(shot);
}

// A cell, counted from 0 at the top left, and the background colour it has to show.
struct Background {
    const char* what;
    int row, column;
    const char* color;
};

// Checks each point at the middle of its cell, a cell the model leaves
// blank so that no glyph's pixels fall there.
void expectBackgrounds(const PngPixels& shot, const confman::ScreenPicture& model,
                       const std::vector<Background>& points) {
    // The size comes first: in a shot of another size the sums below would land on the wrong cells
    // or outside the picture.
    ASSERT_EQ(shot.width(), 80 * CELL_WIDTH);
    ASSERT_EQ(shot.height(), 25 * CELL_HEIGHT);
    for (const Background& p : points) {
        SCOPED_TRACE(p.what);
        ASSERT_EQ(model.at(p.row, p.column).character, ' ') << "a point under a glyph";
        // Cell (8, 40) is looked at in pixel x = 40 * 10 + 5 = 405, y = 8 * 20 + 10 = 170, well
        // away from its edges, where a neighbour's colour could blend in.
        const auto pixel =
            shot.at(p.column * CELL_WIDTH + CELL_WIDTH / 2, p.row * CELL_HEIGHT + CELL_HEIGHT / 2);
        EXPECT_EQ(j6cfg_test::hexOf(pixel), p.color);
    }
}

// Both strings are empty when no run covers the cell asked for.
struct TextRun {
    std::string fill;
    std::string text;
};

// The text between `open`, which must stand at pos, and the next `close`;
// pos moves past close.
std::optional<std::string> between(const std::string& text, std::size_t& pos,
                                   const std::string& open, const std::string& close) {
    // The opening text has to stand right at pos; it is not searched for. On a mismatch pos stays
    // where it was, so the calls that follow in textAt fail too and the element is passed over.
    if (text.compare(pos, open.size(), open) != 0) {
        return std::nullopt;
    }
    const std::size_t start = pos + open.size();
    const std::size_t end = text.find(close, start);
    if (end == std::string::npos) {
        return std::nullopt;
    }
    pos = end + close.size();
    return text.substr(start, end - start);
}

// The SVG's text run that covers the cell: its fill and its whole text.
// A run is <text x="X1 X2 ..." y="BASELINE" fill="#RRGGBB">TEXT</text>.
TextRun textAt(const std::string& svg, int row, int column) {
    // Each character of a run has its own x, the left edge of its cell, and the baseline lies 15
    // pixels below the top of the row. Cell (1, 1) is looked for as x "10" and y "35".
    const std::string x = std::to_string(column * CELL_WIDTH);
    const std::string y = std::to_string(row * CELL_HEIGHT + 15);
    // Runs are tried in the order of the document and the first that covers the cell wins. Moving
    // on by one character is enough to get past the current match.
    for (std::size_t at = svg.find("<text x="); at != std::string::npos;
         at = svg.find("<text x=", at + 1)) {
        std::size_t pos = at;
        const auto places = between(svg, pos, "<text x=\"", "\"");
        const auto baseline = between(svg, pos, " y=\"", "\"");
        const auto fill = between(svg, pos, " fill=\"", "\"");
        const auto text = between(svg, pos, ">", "</text>");
        if (!places || !baseline || !fill || !text || *baseline != y) {
            continue;
        }
        // The places are compared as whole words, since a plain search for "10" would also be
        // found in "100".
        std::istringstream words(*places);
        for (std::string place; words >> place;) {
            if (place == x) {
                return {*fill, *text};
            }
        }
    }
    return {};
}

// Builds the screen model in the test itself from the text j6cfg dumps for the file.
// expectBackgrounds uses it to make sure that its points are blank cells; the expected colours do
// not come from it but stand in the tests.
confman::ScreenPicture modelOf(const std::string& configFile) {
    confman::ConfigImage image;
    const std::string text = j6cfg({"dump", configFile}).out;
    std::vector<j6cfg::TextFault> faults;
    EXPECT_TRUE(j6cfg::configFromText(text, image, faults));
    return confman::drawScreen(image);
}

// Backgrounds are read from the screenshot, while text colours are taken from the SVG source,
// because the edges of drawn glyphs are blended and hold no one pure colour.
TEST(RenderInABrowser, TheDefaultScreenShowsItsColours) {
    TempDir dir;
    ASSERT_TRUE(test_support::writeFile(dir.file("j6.cfg"), test_support::defaultFileBytes()));
    ASSERT_EQ(j6cfg({"render", dir.file("j6.cfg"), "-o", dir.file("screen.svg")}).status, 0);
    const std::optional<PngPixels> shot = screenshot(dir, dir.file("screen.svg"));
    ASSERT_TRUE(shot);
    expectBackgrounds(*shot, modelOf(dir.file("j6.cfg")),
                      {{"inside the display window", 8, 40, BLUE},
                       {"on the menu line, past the titles", 0, 70, WHITE},
                       {"between two titles", 0, 12, WHITE},
                       {"inside the question window", 20, 20, BLUE},
                       {"inside the answer window", 20, 60, BLUE},
                       {"the message line's end", 24, 75, WHITE}});

    const std::string svg = readText(dir.file("screen.svg"));
    // The label stands in the window's top border, and textAt returns the whole run, so the word
    // is searched for and not compared.
    const TextRun label = textAt(svg, 1, 1);
    EXPECT_EQ(label.fill, BRIGHT_WHITE);
    EXPECT_NE(label.text.find("APPLICATION"), std::string::npos) << label.text;
    EXPECT_EQ(textAt(svg, 0, 1).fill, BLACK);
    EXPECT_EQ(textAt(svg, 0, 1).text, "Execution");
    EXPECT_EQ(textAt(svg, 24, 0).fill, BLACK);
}

// Moves, shrinks and recolours windows through the JSON text, then goes the whole way through load
// and render, this time to an HTML page. The points are measured from the page's corner, so the
// page has to show the picture there without a margin.
TEST(RenderInABrowser, AChangedScreenShowsTheChanges) {
    TempDir dir;
    nlohmann::json text = nlohmann::json::parse(j6cfg({"--defaults"}).out);
    auto& display = text["displayWindow"];
    // The window now covers rows 3 to 8 and columns 20 to 59, which decides the points checked
    // below.
    display["startRow"] = 3;
    display["startColumn"] = 20;
    display["width"] = 40;
    display["height"] = 6;
    display["backColor"] = "GREEN";
    display["borderForeColor"] = "YELLOW";
    text["questionWindow"]["backColor"] = "RED";
    text["menuBox"]["menuLineColors"]["back"] = "CYAN";
    // The stream is a temporary that closes at the end of this statement, so the text is
    // completely written before load opens it.
    std::ofstream(dir.file("changed.json")) << text.dump(2);
    const std::string config = dir.file("changed.cfg");
    ASSERT_EQ(j6cfg({"load", dir.file("changed.json"), "-o", config}).status, 0);
    ASSERT_EQ(j6cfg({"render", config, "-o", dir.file("screen.html")}).status, 0);
    const std::optional<PngPixels> shot = screenshot(dir, dir.file("screen.html"));
    ASSERT_TRUE(shot);
    // Row 5, column 40 lies inside the new window. Row 12, column 5 and row 5, column 70 lie
    // outside it and have to be black, which shows that nothing of the old window is left. The
    // answer window was not changed and stays blue.
    expectBackgrounds(*shot, modelOf(config),
                      {{"the moved window's new place", 5, 40, GREEN},
                       {"where the window was", 12, 5, BLACK},
                       {"right of the moved window", 5, 70, BLACK},
                       {"the menu line", 0, 70, CYAN},
                       {"inside the question window", 20, 20, RED},
                       {"inside the answer window", 20, 60, BLUE}});

    const std::string html = readText(dir.file("screen.html"));
    // The label moved with the window: it starts one column right of the corner at row 3, column
    // 20, and takes the border's colour.
    const TextRun label = textAt(html, 3, 21);
    EXPECT_EQ(label.fill, YELLOW);
    EXPECT_NE(label.text.find("APPLICATION"), std::string::npos) << label.text;
    EXPECT_NE(html.find("<title>displayWindow</title>"), std::string::npos);
}

} // namespace
