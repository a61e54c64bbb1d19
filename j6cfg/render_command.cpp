/*
 * Draws the screen that a configuration describes and writes it as an SVG picture or an HTML page.
 * runRender reads the configuration, looks up the wanted overlay, has the screen drawn into a
 * ScreenPicture and turns that into one string, which goes to standard output or replaces the
 * output file. The whole text exists before any of it is written, so a configuration or overlay
 * that is refused leaves an existing output file as it was.
 */
#include "common/file_replace.h"
#include "config_file/config_image.h"
#include "config_file/screen_model.h"
#include "j6cfg/config_source.h"
#include "j6cfg/screen_svg.h"
#include "j6cfg/verbs.h"

#include <iostream>
#include <span>

namespace j6cfg {

namespace {

// The size test must come first: for a shorter text the unsigned subtraction would wrap around to
// a huge start position, which compare() answers with an exception.
bool endsWith(const std::string& text, std::string_view tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail.data(), tail.size()) == 0;
}

// Endings in mixed case do not count, so "a.Html" is written as SVG.
bool wantsHtml(const std::string& output) {
    return endsWith(output, ".html") || endsWith(output, ".htm") || endsWith(output, ".HTML") ||
           endsWith(output, ".HTM");
}

std::string overlayNames(const confman::ConfigImage& image) {
    std::string names;
    for (const confman::Overlay& overlay : confman::overlaysOf(image)) {
        names += (names.empty() ? "" : ", ") + confman::overlayName(overlay);
    }
    return names;
}

} // namespace

int runRender(const ConfigSource& config, const std::string& output, const std::string& overlay) {
    confman::ConfigImage image;
    if (!readConfigSource(config, image)) {
        return EXIT_TROUBLE;
    }
    // Stays empty when no overlay was asked for; an unknown name is an error, not a picture
    // without the overlay.
    std::optional<confman::Overlay> shown;
    if (!overlay.empty()) {
        shown = confman::findOverlay(image, overlay);
        if (!shown) {
            complain("no overlay " + overlay + " in this configuration (it has " +
                     overlayNames(image) + ")");
            return EXIT_TROUBLE;
        }
    }
    const confman::ScreenPicture picture = confman::drawScreen(image, shown);
    const std::string title = (config ? *config : std::string("the built-in defaults")) +
                              (overlay.empty() ? std::string() : " with " + overlay);
    // Standard output has no file name to judge by, so it gets SVG.
    const std::string text = !output.empty() && output != "-" && wantsHtml(output)
                                 ? screenToHtml(picture, title)
                                 : screenToSvg(picture);
    if (output.empty() || output == "-") {
        std::cout << text;
        return afterPrinting(EXIT_DONE);
    }
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    const j6::SaveResult saved = j6::replaceFileContents(output, bytes, j6::systemFileCalls());
    if (!saved.ok()) {
        complain("cannot write " + output + ": " + saved.error());
        return EXIT_TROUBLE;
    }
    return EXIT_DONE;
}

} // namespace j6cfg
