// confman from start to exit: the terminal checks, the command line, the
// configuration file, then the session in the terminal.
#pragma once

namespace confman {

// Exit status 0 after the exit question or the wrong-version message; 255
// after a fatal message about the file; 1 when the terminal, the locale or
// the command line is refused (then nothing has been read or written).
int runConfman(int argc, const char* const* argv);

} // namespace confman
