/*
 * Prints a configuration as text, and holds the complaint and end-of-output helpers that other
 * commands use too.
 */
#include "config_file/config_image.h"
#include "j6cfg/config_source.h"
#include "j6cfg/config_text.h"
#include "j6cfg/verbs.h"

#include <cerrno>
#include <cstring>
#include <iostream>

namespace j6cfg {

void complain(const std::string& text) {
    std::cerr << "j6cfg: " << text << "\n";
}

int afterPrinting(int status) {
    // Output is buffered, so a full disk or closed pipe may show only after this flush.
    std::cout.flush();
    if (!std::cout) {
        // A failed stream need not set errno; EIO then stands in for it.
        complain(std::string("cannot write the output: ") +
                 std::strerror(errno != 0 ? errno : EIO));
        return EXIT_TROUBLE;
    }
    return status;
}

int runDump(const ConfigSource& config) {
    confman::ConfigImage image;
    if (!readConfigSource(config, image)) {
        return EXIT_TROUBLE;
    }
    std::cout << configToText(image);
    return afterPrinting(EXIT_DONE);
}

} // namespace j6cfg
