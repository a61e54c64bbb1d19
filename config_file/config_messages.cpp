/*
 * Wraps a name or text in fixed wording, line breaks included, and returns it without printing.
 */
#include "config_file/config_store.h"

namespace confman {

std::string versionMessage(const std::string& shownName) {
    return "Incorrect version of the J6 configuration file: '" + shownName + "'\n";
}

std::string fatalMessage(const std::string& text) {
    return "\nABORT:- " + text + "\n\n";
}

} // namespace confman
