// How j6host prints a request's outcome: as text for a person, or as one
// JSON object a line.
#pragma once

#include "shell_link/link_reply.h"

#include <string>
#include <string_view>

namespace j6host {

// The shortest decimal text that reads back as the same single-precision
// value ("nan", "inf" and "-inf" for those).
std::string formatReal(float value);

// A code page 437 text in double quotes, with \" \\ and \xHH for control
// bytes, the rest as UTF-8: the form in which a script writes it.
std::string quoteText(std::string_view cp437Bytes);

// A JSON string of a UTF-8 text, and of a code page 437 text.
std::string jsonString(std::string_view utf8);
std::string jsonText(std::string_view cp437Bytes);

// The text form, appended to out: the request line, what was shown, then
// the status and the results (or how dbaux ended); ends with a line end.
void appendText(std::string& out, std::string_view request, const Reply& reply);

// The JSON form, appended to out as one line without its line end:
// {"request": ..., "status": N, "count": N, "results": [...], "shown": [...]}
// status is null when dbaux gave none (it ended without one or died), count
// when it did not hand the request back.
void appendJson(std::string& out, std::string_view request, const Reply& reply);

} // namespace j6host
