// Why a configuration file did not load, and where: a value that every caller
// can explain without reading the file again.
#pragma once

#include <cstddef>
#include <string>

namespace confman {

enum class LoadFailureKind {
    CANNOT_OPEN,           // missing, no access, a directory: systemError says which
    WRONG_VERSION,         // value: the version word read
    VERSION_WORD_SHORT,    // the file ends inside its version word: found of expected bytes
    BANNER_SIZE,           // value: the banner height or width (part) outside the line table
    MENU_TABLE_COUNT,      // value: a negative menu count; or found of expected MenuTable records
    MENU_TABLE_ALLOCATION, // no room for expected MenuTable records
    CMD_MENU_COUNT,        // value: a negative entry count; or found of expected CmdMenu records
    CMD_MENU_ALLOCATION,   // no room for the expected CmdMenu records of menu
};

// What lies at the failure's offset.
enum class FilePart {
    NONE,          // the file could not be opened
    VERSION_WORD,  // the first word
    BANNER_HEIGHT, // fields of the record
    BANNER_WIDTH,
    MENU_COUNT,  // the word after the banner lines
    MENU_TABLE,  // MenuTable record `menu`
    ENTRY_COUNT, // the entry count of MenuTable record `menu`
    CMD_MENU,    // CmdMenu record `entry` of menu `menu`
};

struct LoadFailure {
    LoadFailureKind kind = LoadFailureKind::CANNOT_OPEN;
    FilePart part = FilePart::NONE;
    std::size_t offset = 0; // file offset of part; of a missing record, where it begins
    std::size_t menu = 0;   // from 0: the menu of a MENU_TABLE, ENTRY_COUNT or CMD_MENU part
    std::size_t entry = 0;  // from 0, within menu: of a CMD_MENU part
    long expected = 0;      // records (bytes, for the version word) the file promises
    long found = 0;         // whole records (bytes) it holds
    int value = 0;          // the word read, where the word itself is at fault
    int systemError = 0;    // errno, for CANNOT_OPEN

    bool operator==(const LoadFailure&) const = default;
};

// True for the kinds after which confman ends with its fatal message.
bool isDamage(LoadFailureKind kind);

// The text after "ABORT:- " for a damaged file ("MenuTable read count
// error."); "" for the other kinds.
std::string damageText(const LoadFailure& failure);

// What confman prints when the load of shownName fails: the version message
// (for the standard output), the fatal message (for the error output), or ""
// for a file that cannot be opened (confman takes the defaults in silence).
std::string confmanLoadMessage(const LoadFailure& failure, const std::string& shownName);

// The texts themselves.
std::string versionMessage(const std::string& shownName); // "Incorrect version ...: 'NAME'\n"
std::string fatalMessage(const std::string& text);        // "\nABORT:- TEXT\n\n"

} // namespace confman
