/*
 * Compares two configurations through their text form. Each operand, a file or the built-in
 * defaults, is loaded into an image and turned into JSON, and the differences found between the
 * two documents are printed one to a line. The exit status tells equal, different and failed
 * apart.
 */
#include "config_file/config_image.h"
#include "config_file/config_path.h"
#include "config_file/config_store.h"
#include "j6cfg/config_diff.h"
#include "j6cfg/config_files.h"
#include "j6cfg/config_text.h"
#include "j6cfg/verbs.h"

#include <iostream>

namespace j6cfg {

namespace {

// The text form of one operand; false, complaining, when it cannot be had.
bool configOf(const ConfigSource& source, Json& out) {
    confman::ConfigImage image;
    if (!source) {
        confman::setDefaultConfiguration(image);
    } else {
        const std::string path = confman::resolveConfigPath(*source);
        if (const auto read = readConfigFile(path, image); !read) {
            const bool cannotOpen = read.error().outcome == FileOutcome::CANNOT_OPEN;
            complain((cannotOpen ? "cannot open " : "") + path + ": " + read.error().reason);
            return false;
        }
    }
    out = configToJson(image);
    return true;
}

} // namespace

int runDiff(const ConfigSource& first, const ConfigSource& second) {
    Json before;
    Json after;
    // The second operand is not read when the first fails, so one complaint is printed at most.
    if (!configOf(first, before) || !configOf(second, after)) {
        return EXIT_TROUBLE;
    }
    const std::vector<std::string> lines = diffConfigs(before, after);
    for (const std::string& line : lines) {
        std::cout << line << "\n";
    }
    return afterPrinting(lines.empty() ? EXIT_DONE : EXIT_NO);
}

} // namespace j6cfg
