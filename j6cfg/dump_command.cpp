#include "config_file/config_image.h"
#include "config_file/config_path.h"
#include "config_file/config_store.h"
#include "j6cfg/config_files.h"
#include "j6cfg/config_text.h"
#include "j6cfg/verbs.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <iostream>

namespace j6cfg {

void complain(const std::string& text) {
    std::cerr << "j6cfg: " << text << "\n";
}

int afterPrinting(int status) {
    std::cout.flush();
    if (!std::cout) {
        complain(std::string("cannot write the output: ") +
                 std::strerror(errno != 0 ? errno : EIO));
        return EXIT_TROUBLE;
    }
    return status;
}

int runDump(const ConfigSource& config) {
    confman::ConfigImage image;
    if (!config) {
        confman::setDefaultConfiguration(image);
    } else {
        const std::string path = confman::resolveConfigPath(*config);
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 && errno == ENOENT) {
            // The defaults in its place would read as the file's contents, and
            // a load of that text would reset the file.
            complain(path + ": no such file; use --defaults for the built-in configuration");
            return EXIT_TROUBLE;
        }
        if (const FileRead read = readConfigFile(path, image);
            read.outcome != FileOutcome::LOADED) {
            complain(path + ": " + read.reason);
            return EXIT_TROUBLE;
        }
    }
    std::cout << configToText(image);
    return afterPrinting(EXIT_DONE);
}

} // namespace j6cfg
