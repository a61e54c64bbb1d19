/*
 * Turns a database error code into a complete report by direct index into a constant table, with a
 * fixed sentence for codes that have no text.
 */
#include "dbaux/nonfatal_report.h"

#include <array>
#include <string_view>

namespace dbaux {

namespace {

// Indexed by the database's error code; an empty text means no message.
constexpr std::array<std::string_view, 33> MESSAGES = {
    "",                     // 0
    "File not opened",      // 1
    "Not a dBASE II file",  // 2
    "Error reading field",  // 3
    "Printer not opened",   // 4
    "Index file",           // 5
    "File creation",        // 6
    "File already exists",  // 7
    "",                     // 8
    "",                     // 9
    "Illegal command line", // 10
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",              // 11 to 19
    "Flush",         // 20
    "Write",         // 21
    "Node read",     // 22
    "Seek",          // 23
    "Record read",   // 24
    "Node write",    // 25
    "Node position", // 26
    "Node read",     // 27
    "Close",         // 28
    "Alloc",         // 29
    "Seek",          // 30
    "",              // 31
    "",              // 32
};

} // namespace

std::string nonfatalReportText(std::uint8_t code) {
    // The size test has to come first because operator[] does not check its index. Codes 33 to 255
    // lie past the table, while 0, 8 or 31 find an empty entry; both cases give the same sentence.
    if (code >= MESSAGES.size() || MESSAGES[code].empty()) {
        return "\nUnspecified non-fatal C to dBASE error.";
    }
    // Code 23 gives "\nC to dBASE non-fatal interface error: Seek.\n", and so does code 30: the
    // text does not identify the code.
    std::string text = "\nC to dBASE non-fatal interface error: ";
    text += MESSAGES[code];
    text += ".\n";
    return text;
}

} // namespace dbaux
