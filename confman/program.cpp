#include "confman/program.h"

#include "config_file/config_image.h"
#include "config_file/config_path.h"
#include "config_file/config_store.h"
#include "config_file/file_stamp.h"
#include "confman/command_line.h"
#include "confman/kit/kit.h"
#include "confman/kit/terminal_check.h"
#include "confman/kit/terminal_console.h"
#include "confman/menu_editor/menu_editor.h"
#include "confman/screens/screens.h"
#include "confman/session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>

namespace confman {

namespace {

constexpr int EXIT_REFUSED = 1;
constexpr int EXIT_FATAL = 255;

[[noreturn]] void outOfMemory() {
    kit::restoreTerminal();
    std::fputs("ALLOC\n", stderr);
    std::_Exit(EXIT_FATAL);
}

int refuse(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return EXIT_REFUSED;
}

} // namespace

int runConfman(int argc, const char* const* argv) {
    // Everything that can refuse the start is checked before the file is looked at.
    const kit::TerminalCheck locale = kit::setUtf8Locale();
    if (!locale.ok) {
        return refuse(locale.message);
    }
    const kit::TerminalCheck terminal = kit::checkTerminal(STDIN_FILENO, STDOUT_FILENO);
    if (!terminal.ok) {
        return refuse(terminal.message);
    }
    const CommandLine line = parseCommandLine(argc, argv);
    if (!line.error.empty()) {
        return refuse(line.error);
    }

    // The file is read before the screen is touched, so its messages appear
    // on the plain terminal.
    const std::string path = resolveConfigPath(line.typedName);
    // A FIFO would hold the start until something writes to it, and a save
    // would put a plain file in place of a device: only a regular file (or
    // none) is taken.
    if (struct stat info{}; ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        return refuse("'" + line.configFileName +
                      "' is not a regular file; confman edits only a "
                      "regular configuration file");
    }
    // Taken before the read: a change that comes between the two is asked
    // about at the save rather than missed.
    const FileStamp readStamp = stampOf(path);
    ConfigImage image;
    const LoadResult loaded = loadConfiguration(image, path);
    switch (loadStatus(loaded)) {
    case LoadStatus::LOADED:
        break;
    case LoadStatus::CANNOT_OPEN:
        setDefaultConfiguration(image);
        break;
    case LoadStatus::WRONG_VERSION:
        std::fputs(confmanLoadMessage(loaded.error(), line.configFileName).c_str(), stdout);
        return 0;
    case LoadStatus::DAMAGED:
        std::fputs(confmanLoadMessage(loaded.error(), line.configFileName).c_str(), stderr);
        return EXIT_FATAL;
    }

    j6::Result<std::unique_ptr<kit::TerminalConsole>> started = kit::TerminalConsole::start();
    if (!started) {
        return refuse(started.error());
    }
    const std::unique_ptr<kit::TerminalConsole> console = std::move(*started);
    std::set_new_handler(outOfMemory);
    kit::Kit kit(*console);
    ScreenActions actions;
    actions.pullDownMenus = [&kit, &image] { return editPullDownMenus(kit, image); };
    actions = configurationScreens(kit, image, actions);
    Session session{image, line.configFileName, path, line.noColor, 0, actions, readStamp};
    const int status = runSession(kit, session);
    console->stop();
    return status;
}

} // namespace confman
