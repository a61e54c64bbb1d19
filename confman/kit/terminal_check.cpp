/*
 * Decides whether the program can run on this terminal and words the reason when it cannot. The
 * locale is set and judged by its character set; the descriptors are tested in turn, and the first
 * failure supplies the message.
 */
#include "confman/kit/terminal_check.h"

#include "confman/kit/screen.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace kit {

static bool codesetIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr &&
           (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

static bool environmentNamesLocale() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable set to an empty string counts as not set.
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

TerminalCheck setUtf8Locale() {
    // A C program starts in the "C" locale, so this call must come before the character set is
    // asked for.
    std::setlocale(LC_ALL, "");
    // A locale the environment does name is never replaced: LANG=C ends in the message below,
    // while no setting at all tries C.UTF-8. If that call fails, the locale stays as it was and
    // the next test catches it.
    if (!codesetIsUtf8() && !environmentNamesLocale()) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    if (codesetIsUtf8()) {
        return TerminalCheck{true, ""};
    }
    const char* codeset = nl_langinfo(CODESET);
    return TerminalCheck{false, std::string("confman needs a UTF-8 locale (for example "
                                            "LANG=C.UTF-8); the character set now is ") +
                                    (codeset ? codeset : "unknown") + "."};
}

std::string terminalSizeProblem(int rows, int columns) {
    if (rows >= SCREEN_ROWS && columns >= SCREEN_COLUMNS) {
        return "";
    }
    return "confman needs a terminal of at least 80 columns by 25 rows; this one has " +
           std::to_string(columns) + " columns by " + std::to_string(rows) + " rows.";
}

TerminalCheck checkTerminal(int inFd, int outFd) {
    if (!isatty(inFd)) {
        return TerminalCheck{false, "confman needs a terminal: its standard input is not one. "
                                    "Start it in a terminal of at least 80 columns by 25 rows."};
    }
    if (!isatty(outFd)) {
        return TerminalCheck{false, "confman needs a terminal: its standard output is not one. "
                                    "Start it in a terminal of at least 80 columns by 25 rows."};
    }
    winsize size{};
    // A terminal can answer the call and still report zero rows or columns, which means its size
    // is unknown, not that it is too small.
    if (ioctl(outFd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
        return TerminalCheck{false, "confman cannot tell the size of the terminal; it needs at "
                                    "least 80 columns by 25 rows."};
    }
    const std::string problem = terminalSizeProblem(size.ws_row, size.ws_col);
    if (!problem.empty()) {
        return TerminalCheck{false, problem};
    }
    return TerminalCheck{true, ""};
}

} // namespace kit
