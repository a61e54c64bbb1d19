// One line of a j6host script:
//
//   NAME ARG...     a request in name form
//   #N ARG...       a request in code form (N decimal or 0x hex, 0 to 255)
//   !options N      set the block's options byte before the next request
//   !abort N        set the block's abort_request byte before the next request
//   ; text          a comment; blank lines are skipped too
//
// Words are separated by blanks and tabs. An argument is a word or a
// double-quoted string (escapes \" \\ and \xHH) of type 4, int:N (type 1),
// long:N (type 2), real:X (type 3) or kind5:TEXT (type 5, TEXT a word or a
// quoted string). The script is UTF-8; texts are passed as their code page
// 437 bytes.
#pragma once

#include "shell_link/link_request.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace j6host {

struct ScriptLine {
    enum class Kind { SKIP, SEND, SET_OPTIONS, SET_ABORT } kind = Kind::SKIP;
    Request request;
    std::uint8_t value = 0; // SET_OPTIONS, SET_ABORT
    // The arguments of earlier lines, kept for their room: parsing into the
    // same ScriptLine line after line allocates nothing for a word that fits.
    std::vector<Arg> spareArgs;
};

// Parses one line. false, with the reason in error, when it cannot.
bool parseScriptLine(std::string_view line, ScriptLine& out, std::string& error);

} // namespace j6host
