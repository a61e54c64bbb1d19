// The commands of j6cfg. Each prints its result on standard output and its
// complaints, "j6cfg: ..." lines, on standard error, and returns the exit
// status.
#pragma once

#include "j6cfg/j6cfg_options.h"

#include <string>

namespace j6cfg {

inline constexpr int EXIT_DONE = 0;    // done; no difference; confman reads the file
inline constexpr int EXIT_NO = 1;      // the files differ; confman cannot read the file
inline constexpr int EXIT_TROUBLE = 2; // a bad text, a refused file, a wrong command line

// check --strict: the layout check found something.
inline constexpr int EXIT_FINDINGS = 3;

// The longest text load takes.
inline constexpr std::size_t MAX_TEXT_SIZE = 64u << 20;

int runDump(const ConfigSource& config);
int runLoad(const std::string& text, const std::string& output);
int runDiff(const ConfigSource& first, const ConfigSource& second);
int runCheck(const std::string& file, bool strict);
int runRender(const ConfigSource& config, const std::string& output, const std::string& overlay);

// Prints "j6cfg: " and the complaint on standard error.
void complain(const std::string& text);

// `status`, once what was printed on standard output has gone out; when it
// could not be written (a full disk), a complaint and EXIT_TROUBLE, so that a
// lost answer never reads as "no difference" or "sound".
int afterPrinting(int status);

} // namespace j6cfg
