// Stepping through the index in key order and finding a key by its
// beginning (ndx_skip, ndx_find and ndx_root are in database.h).
//
// A step finds the first leaf entry that comes after the current one in the
// order of the index, key first and record number among equal keys: it
// descends from the root keeping the whole path (a copy of each inner node
// and the child taken) and, when a subtree has nothing further, climbs the
// path to the next subtree on the right. So every entry comes exactly once,
// at any depth, and each step moves strictly forward. A damaged index ends
// the program with the fatal "get_node" report and m_error 27: a child that
// leads back to a node of the path, or more node visits in one walk than an
// index can have nodes.
#pragma once

#include "dbaux/dbase/database.h"

#include <cstdint>

namespace dbase {

struct KeyEntry;

// 1, 0 or -1 as key a is greater than, equal to or less than key b: by value
// for a numeric index, byte by byte as unsigned values for a character index.
int compare_keys(const DatabaseControl* db, const KeyEntry* a, const KeyEntry* b);

// The record number of the first entry of the index, 0 when it has none.
std::uint16_t ndx_first(DatabaseControl* db);

// The record number of the entry after the current one below node n, 0 at
// the end or when memory for the path is short (the current entry then stays).
std::uint16_t ndx_next(DatabaseControl* db, std::uint16_t n);

} // namespace dbase
