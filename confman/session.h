// The run of confman on a kit: from the title box to the end of the exit
// question. It works on any console, so it runs in a terminal or headless.
#pragma once

#include "config_file/file_stamp.h"
#include "confman/kit/kit.h"
#include "confman/screen_actions.h"

#include <string>

namespace confman {

class ConfigImage;

struct Session {
    ConfigImage& image;
    std::string configFileName; // the name shown to the user
    std::string path;           // the file it stands for on disk
    bool noColor = false;       // "/NOCOLOR" was given
    int quitRequested = 0;      // set to 1 when the exit question is answered Y (saved) or N
    ScreenActions actions;      // the screens the menu items open
    FileStamp readStamp = {};   // the file at path as it was read (or found missing)
};

// Shows the title box for two seconds, runs the bar menu until the exit
// question ends the program (or the console stops, when nothing is saved),
// and leaves the screen cleared. Returns the exit status (0).
int runSession(kit::Kit& kit, Session& session);

} // namespace confman
