/*
 * Loads one configuration file, prints each finding of the layout check as a line on standard
 * output and returns their number; a result of zero means that nothing was printed.
 */
#include "j6cfg/layout_findings.h"

#include "config_file/config_image.h"
#include "config_file/layout_check.h"
#include "j6cfg/config_files.h"

#include <iostream>

namespace j6cfg {

std::size_t printLayoutFindings(const std::string& path) {
    confman::ConfigImage image;
    if (readConfigFile(path, image).outcome != FileOutcome::LOADED) {
        return 0;
    }
    const std::vector<confman::LayoutFinding> findings = confman::checkLayout(image);
    for (const confman::LayoutFinding& finding : findings) {
        std::cout << "layout: " << finding.line() << "\n";
    }
    return findings.size();
}

} // namespace j6cfg
