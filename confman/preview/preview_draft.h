// What a form being edited tells the preview: how to draw the values typed
// but not yet stored, and which part of the shell's screen the form edits.
// A form carries it as its user datum (kit::Form::setUserData); the preview
// key finds it through the field being edited.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace confman {

class ConfigImage;

struct PreviewDraft {
    // Writes the form's current values over copy, a copy of live (the image
    // the form edits). Gives the labels of the fields whose value was not
    // taken because it does not parse or is out of range: those are drawn
    // with their stored values.
    std::function<std::vector<std::string>(const ConfigImage& live, ConfigImage& copy)> apply;
    // The rectangle of the screen model the form edits ("answerWindow",
    // "banner", ...), marked in the preview; "" for none.
    std::string marked;
    // The overlay to show first ("file-box", "menu-1", ...); "" for the base screen.
    std::string overlay;
};

} // namespace confman
