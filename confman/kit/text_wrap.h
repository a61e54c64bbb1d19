// Word wrap of text into lines of a given width.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kit {

// Breaks text into lines of at most width bytes: at blanks where it can (the
// blank at a break is dropped), inside a word only when the word alone is
// longer than a line. "\n" ends a line; "\n\n" leaves an empty line.
// A width below 1 gives no lines.
std::vector<std::string> wrapText(std::string_view text, int width);

} // namespace kit
