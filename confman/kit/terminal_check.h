// The checks made before the terminal is taken over: a UTF-8 locale, a
// terminal on standard input and output, and a size of at least 80 x 25.
// They read no file and write nothing to the terminal.
#pragma once

#include <string>

namespace kit {

struct TerminalCheck {
    bool ok = false;
    std::string message; // when !ok: what is needed, for the error output
};

// Sets the locale from the environment. When the environment names no
// locale at all, falls back to C.UTF-8, since terminals today expect UTF-8.
// Gives a message when the locale's character set is not UTF-8.
TerminalCheck setUtf8Locale();

// Checks that inFd and outFd are a terminal of at least 80 x 25.
TerminalCheck checkTerminal(int inFd, int outFd);

// The message for a terminal of rows x columns, or "" when it is big enough.
std::string terminalSizeProblem(int rows, int columns);

} // namespace kit
