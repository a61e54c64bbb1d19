// Reading a script line by line within a bound: a script with no line end
// in sight (/dev/zero) is refused at the bound instead of filling memory.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

namespace j6host {

// The longest line taken, line end excluded. A request holds at most 61,440
// bytes of arguments, so no useful line comes near it.
inline constexpr std::size_t MAX_SCRIPT_LINE = std::size_t{1} << 20;

enum class LineRead {
    LINE,     // line holds the next line, without its line end
    END,      // no line left, or the script cannot be read (in.bad())
    TOO_LONG, // the next line is longer than MAX_SCRIPT_LINE; the rest of it is not read
};

// Reads the next line as std::getline does (the output tied to in is
// flushed first; a last line without a line end is a line), but never more
// than MAX_SCRIPT_LINE bytes of it.
LineRead readScriptLine(std::istream& in, std::string& line);

} // namespace j6host
