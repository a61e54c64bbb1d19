/*
 * Builds a configuration file from its JSON text. The text is read whole and turned into an image,
 * and only an image without faults goes on to be written, either as bytes on standard output or
 * through confman's own save to a path. Each failure is complained of and ends with the trouble
 * status.
 */
#include "common/file_replace.h"
#include "config_file/config_encode.h"
#include "config_file/config_image.h"
#include "config_file/config_path.h"
#include "config_file/config_store.h"
#include "j6cfg/config_files.h"
#include "j6cfg/config_text.h"
#include "j6cfg/verbs.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace j6cfg {

namespace {

constexpr std::size_t MAX_FAULTS_TOLD = 20;

// The file's bytes on standard output, which must not be a terminal.
int writeToStandardOutput(const confman::ConfigImage& image) {
    if (::isatty(STDOUT_FILENO)) {
        complain("will not write a binary file to a terminal; name a file with -o");
        return EXIT_TROUBLE;
    }
    // Encoded in memory first, so an image that cannot be encoded leaves standard output without a
    // partial file.
    std::vector<std::uint8_t> bytes;
    if (const j6::Result<void> encoded = confman::encodeConfiguration(image, bytes); !encoded) {
        complain(encoded.error());
        return EXIT_TROUBLE;
    }
    // The flush belongs to the check: fwrite may only fill the buffer, and a write error would
    // then appear after success was reported.
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
        std::fflush(stdout) != 0) {
        complain(std::string("cannot write the file: ") + std::strerror(errno));
        return EXIT_TROUBLE;
    }
    return EXIT_DONE;
}

} // namespace

int runLoad(const std::string& text, const std::string& output) {
    const std::string textName = text == "-" ? "standard input" : text;
    std::string contents;
    std::string reason;
    if (!readWholeFile(text, MAX_TEXT_SIZE, contents, reason)) {
        complain("cannot read " + textName + ": " + reason);
        return EXIT_TROUBLE;
    }
    confman::ConfigImage image;
    std::vector<TextFault> faults;
    // On failure the image is unspecified, so this branch has to return before the image is used.
    if (!configFromText(contents, image, faults)) {
        for (std::size_t i = 0; i < faults.size() && i < MAX_FAULTS_TOLD; ++i) {
            complain(textName + ": " + faults[i].shown());
        }
        // With 25 faults, 20 are listed and this line says "and 5 more".
        if (faults.size() > MAX_FAULTS_TOLD) {
            complain("and " + std::to_string(faults.size() - MAX_FAULTS_TOLD) + " more");
        }
        complain("nothing written");
        return EXIT_TROUBLE;
    }
    if (output == "-") {
        return writeToStandardOutput(image);
    }
    // Written as confman saves: to a new file beside the old, then put in its place.
    const std::string path = confman::resolveConfigPath(output);
    const j6::SaveResult saved = confman::saveConfiguration(image, path);
    // Told apart from other save errors because its message can promise that nothing was written.
    if (!saved.ok() && saved.error() == j6::NOT_A_REGULAR_FILE) {
        complain(path + " is not a regular file; nothing was written");
        return EXIT_TROUBLE;
    }
    if (!saved.ok()) {
        complain("cannot write " + path + ": " + saved.error());
        return EXIT_TROUBLE;
    }
    return EXIT_DONE;
}

} // namespace j6cfg
