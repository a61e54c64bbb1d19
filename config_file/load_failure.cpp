/*
 * Turns a load failure into the words confman prints for it. The kind alone picks the text: a
 * wrong version gets the version message, damage gets a fixed sentence inside the ABORT frame, and
 * a file that cannot be opened gets an empty string.
 */
#include "config_file/load_failure.h"

namespace confman {

bool isDamage(LoadFailureKind kind) {
    // Damage is defined by exclusion, so a new kind counts as damage until it is named here.
    return kind != LoadFailureKind::CANNOT_OPEN && kind != LoadFailureKind::WRONG_VERSION;
}

std::string damageText(const LoadFailure& failure) {
    switch (failure.kind) {
    case LoadFailureKind::CANNOT_OPEN:
    case LoadFailureKind::WRONG_VERSION:
        return "";
    case LoadFailureKind::VERSION_WORD_SHORT:
        return "Version word read error.";
    case LoadFailureKind::BANNER_SIZE:
        return "Banner size out of range.";
    case LoadFailureKind::MENU_TABLE_COUNT:
        return "MenuTable read count error.";
    case LoadFailureKind::MENU_TABLE_ALLOCATION:
        return "MenuTable allocation error.";
    case LoadFailureKind::CMD_MENU_COUNT:
        return "CmdMenu read count error.";
    case LoadFailureKind::CMD_MENU_ALLOCATION:
        return "CmdMenu allocation error.";
    }
    // Reached only by a value outside the enumeration, since each listed kind returns above.
    return "";
}

std::string confmanLoadMessage(const LoadFailure& failure, const std::string& shownName) {
    // Tested first because isDamage is false for this kind, and the last line would then return an
    // empty string.
    if (failure.kind == LoadFailureKind::WRONG_VERSION) {
        return versionMessage(shownName);
    }
    return isDamage(failure.kind) ? fatalMessage(damageText(failure)) : "";
}

std::string versionMessage(const std::string& shownName) {
    return "Incorrect version of the J6 configuration file: '" + shownName + "'\n";
}

std::string fatalMessage(const std::string& text) {
    return "\nABORT:- " + text + "\n\n";
}

} // namespace confman
