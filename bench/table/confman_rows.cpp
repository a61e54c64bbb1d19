// confman: load and save of a large configuration against the bare write
// sequence, start-up to the first drawn bar menu against a bare full-screen
// program, and j6cfg's picture of the same file against its dump.
#include "bench/table/config_timing.h"
#include "bench/table/process_run.h"
#include "bench/table/samples.h"
#include "bench/table/screen_timing.h"
#include "bench/table/setup.h"
#include "bench/table/table.h"

#include <filesystem>

namespace benchtable {

namespace {

// 200 menus of 16 entries make 3,200 entries in the saved file.
constexpr int MENUS = 200;
constexpr int ENTRIES = 16;
constexpr double TITLE_SECONDS = 2.0; // the title box stays this long

void addSaveRow(const Setup& setup, Table& table, const MenuConfiguration& config) {
    const int rounds = setup.smoke ? 3 : 41;
    std::vector<double> ours, bare;
    for (int round = -1; round < rounds; ++round) {
        // Every other round the other goes first: a write that follows another
        // waits on the disk differently.
        double loadAndSave = 0;
        double replace = 0;
        if (round % 2 == 0) {
            loadAndSave = loadAndSaveSeconds(config);
            replace = bareReplaceSeconds(config);
        } else {
            replace = bareReplaceSeconds(config);
            loadAndSave = loadAndSaveSeconds(config);
        }
        if (loadAndSave < 0 || replace < 0) {
            table.failed("load and save", "a load, a save or a bare write failed");
            return;
        }
        if (round >= 0) {
            ours.push_back(loadAndSave);
            bare.push_back(replace);
        }
    }
    const double r = pairedRatio(ours, bare);
    table.add({"load and save of " + std::to_string(MENUS) + " menus of " +
                   std::to_string(ENTRIES) + " entries (" + count(config.bytes.size()) + " bytes)",
               duration(median(ours)),
               "write, fsync, rename, directory fsync, " + duration(median(bare)), ratio(r),
               atMost(r, 1.5, "at most 1.5x")});
}

// Starts confman and the bare program in turn, so that both meet similar conditions in each round.
// A smoke run starts the bare program once and leaves confman out.
void addStartRows(const Setup& setup, Table& table, const std::string& directory) {
    const std::vector<std::string> terminal = {"TERM=xterm-256color", "LANG=C.UTF-8"};
    const ProcessPlan confman{{setup.programs + "/confman"}, directory, terminal, {}};
    const ProcessPlan bare{{setup.benchPrograms + "/bench_bare_screen"}, directory, terminal, {}};
    const int rounds = setup.smoke ? 1 : setup.runs;
    std::vector<double> toTitle, toBar, bareFirst;
    for (int round = 0; round < rounds; ++round) {
        if (!setup.smoke) {
            const ScreenTimes times =
                timeScreens(confman, {"J.6 Configuration Manager", "Configure J.6 windows"}, 10);
            // The error is checked before shown is indexed, since a failed run need not have a
            // time for each text.
            if (!times.error.empty()) {
                table.failed("confman start", times.error);
                return;
            }
            toTitle.push_back(times.shown[0]);
            // The bar menu appears after the title box has had its time: shown at 2.03 s, it
            // counts as 0.03 s. TITLE_SECONDS must therefore match how long confman keeps the box
            // up.
            toBar.push_back(times.shown[1] - TITLE_SECONDS);
        }
        const ScreenTimes first = timeScreens(bare, {"bare screen drawn"}, 10);
        if (!first.error.empty()) {
            table.failed("bare full-screen start", first.error);
            return;
        }
        bareFirst.push_back(first.shown[0]);
    }
    const std::string bareText =
        "bare full-screen program's first screen, " + duration(median(bareFirst));
    // toTitle and toBar are empty in a smoke run, so it returns before their medians are taken.
    if (setup.smoke) {
        table.add(
            {"bare full-screen program's first screen", duration(median(bareFirst)), "", "", {}});
        return;
    }
    // The 50 ms limit applies to the absolute median; the ratio to the bare program is shown but
    // decides nothing.
    const double bar = median(toBar);
    table.add({"start to the first drawn bar menu, less the 2 s title box", duration(bar), bareText,
               ratio(pairedRatio(toBar, bareFirst)), below(bar, 0.05, "under 50 ms")});
    table.add({"of which start to the title box",
               duration(median(toTitle)),
               bareText,
               ratio(pairedRatio(toTitle, bareFirst)),
               {}});
}

// F8 in the bar: from the key to the preview's last row, the hint on the
// row under the screen (a terminal of 26 rows), against a bare program's
// redraw of every cell on a key. The two run side by side, their keys
// taking turns.
void addPreviewRow(const Setup& setup, Table& table, const std::string& directory) {
    constexpr int ROWS = 26;
    const std::vector<std::string> terminal = {"TERM=xterm-256color", "LANG=C.UTF-8"};
    const ProcessPlan confmanPlan{{setup.programs + "/confman"}, directory, terminal, {}};
    const ProcessPlan barePlan{
        {setup.benchPrograms + "/bench_bare_screen", "--redraw"}, directory, terminal, {}};
    const int presses = setup.smoke ? 1 : 20 * setup.runs;
    KeyedScreen confman(confmanPlan, ROWS, "Configure J.6 windows", 30 + presses);
    KeyedScreen bare(barePlan, ROWS, "bare screen drawn", 30 + presses);
    std::vector<double> ours;
    std::vector<double> yardstick;
    for (int i = 0; i < presses; ++i) {
        const std::optional<double> preview = confman.press("\x1b[19~", "Esc: back"); // F8
        const std::optional<double> back = confman.press("\x1b", "Configure J.6 windows");
        const std::optional<double> redraw = bare.press("x", "bare screen redrawn");
        if (!preview || !back || !redraw) {
            break;
        }
        ours.push_back(*preview);
        yardstick.push_back(*redraw);
    }
    if (!confman.error().empty()) {
        table.failed("preview drawn on F8", confman.error());
        return;
    }
    if (!bare.error().empty()) {
        table.failed("bare full-screen redraw", bare.error());
        return;
    }
    const double r = pairedRatio(ours, yardstick);
    table.add({"F8: the preview drawn over the bar menu (" + std::to_string(MENUS) + " menus)",
               duration(median(ours)),
               "bare full-screen redraw on a key, " + duration(median(yardstick)), ratio(r),
               atMost(r, 1.5, "at most 1.5x")});
}

// j6cfg's picture of the screen against its text of the same file, whole
// process each: drawing and writing the SVG should cost no more than the dump.
void addRenderRow(const Setup& setup, Table& table, const std::string& directory) {
    const std::string j6cfg = setup.programs + "/j6cfg";
    const ProcessPlan render{{j6cfg, "render", "j6.cfg"}, directory, {}, {}};
    const ProcessPlan dump{{j6cfg, "dump", "j6.cfg"}, directory, {}, {}};
    const Rounds rounds = runRounds({render, dump}, setup.smoke ? 1 : setup.runs);
    if (!rounds.error.empty()) {
        table.failed("j6cfg render", rounds.error);
        return;
    }
    const double r = pairedRatio(rounds.seconds[0], rounds.seconds[1]);
    table.add({"j6cfg render of the " + std::to_string(MENUS) + "-menu file, whole process",
               duration(median(rounds.seconds[0])),
               "j6cfg dump of it, " + duration(median(rounds.seconds[1])), ratio(r),
               atMost(r, 2.0, "at most 2x")});
}

} // namespace

void addConfmanRows(Setup& setup, Table& table) {
    table.section("confman");
    const std::string directory = setup.file("confman");
    std::filesystem::create_directories(directory);
    MenuConfiguration config;
    if (!writeMenuConfiguration(directory, MENUS, ENTRIES, config)) {
        table.failed("confman", "the configuration could not be written");
        return;
    }
    addSaveRow(setup, table, config);
    addStartRows(setup, table, directory);
    addPreviewRow(setup, table, directory);
    addRenderRow(setup, table, directory);
}

} // namespace benchtable
