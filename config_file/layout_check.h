// Advice on how a configuration will look on the shell's screen: windows
// past its edges, colours that hide their text, banner text a save would
// drop, menu titles and accelerator keys that clash. Nothing here refuses a
// value; a finding is one line for the user to weigh.
#pragma once

#include <string>
#include <vector>

namespace confman {

class ConfigImage;

enum class LayoutFindingKind {
    PAST_SCREEN_EDGE,    // a window or box ends past row 24 or column 79
    SAME_COLORS,         // a foreground equal to its background
    BANNER_TEXT_DROPPED, // banner text outside the stored height x width: not saved
    BANNER_DOES_NOT_FIT, // a banner size and position the banner screens reset
    TITLES_OVERLAP,      // two menu titles share columns of the menu line
    TITLE_PAST_LINE_END, // a menu title runs past column 79
    SAME_ACCELERATOR,    // one key for two menus or entries
    ENTRY_WITHOUT_COMMAND,
    MENU_WITHOUT_TITLE,
};

struct LayoutFinding {
    LayoutFindingKind kind;
    std::string field;  // as j6cfg names it: "answerWindow", "menus[1].entries[3].accelKey"
    std::string advice; // what is wrong, in a few words, with the values

    // "field: advice", the line j6cfg check prints.
    std::string line() const { return field + ": " + advice; }
};

// Every finding, in the order of the fields in the file.
std::vector<LayoutFinding> checkLayout(const ConfigImage& image);

// The findings of text that a save would drop (BANNER_TEXT_DROPPED): what
// confman asks about before its save question.
std::vector<LayoutFinding> droppedTextFindings(const ConfigImage& image);

// True when a banner of this border type, position and size fits the
// screen with a text line to spare: what the banner screens accept.
bool bannerLayoutFits(int borderType, int startRow, int startColumn, int width, int height);

} // namespace confman
