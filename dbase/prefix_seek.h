// Every entry whose key begins with a text, in key order and none missed.
//
// ndx_find answers the first match it meets on its way down from the root,
// which an inner node may hold ahead of matches that come before it in key
// order. An export of all matches starts instead from the first entry in key
// order whose key is not below the text, and steps on with ndx_skip while the
// keys begin with it. Character indexes only: the keys of a numeric index
// are numbers, which no text begins.
#pragma once

#include "dbase/database.h"

#include <cstdint>

namespace dbase {

// The record number of the first entry in key order whose key is not below
// text, the key's first strlen(text) bytes compared with it as unsigned
// values (as ndx_find compares); that entry becomes the current one, so that
// ndx_skip goes on after it. 0 when no entry is (the current entry may then
// have moved), for a numeric index, and without an open index.
//
// On an index whose inner entries promise keys that their subtree does not
// hold, the entry answered may lie below text; a caller checks each entry
// with ndxCurrentPrefixOrder and steps past those.
std::uint16_t ndxSeekPrefix(DatabaseControl* db, const char* text);

// How the current entry's key compares with text over the length of text:
// -1 below it, 0 when the key begins with text, 1 above it.
int ndxCurrentPrefixOrder(const DatabaseControl* db, const char* text);

} // namespace dbase
