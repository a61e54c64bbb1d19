// Stepping through the index in key order and finding a key by its
// beginning (ndx_skip, ndx_find and ndxRoot are in database.h).
//
// A step takes the entry that follows the current one in the order of the
// entries in the nodes: the next entry of its leaf, or, when the leaf is
// used up, the first entry of the next subtree on the right. Equal keys
// therefore come in the order the index holds them, whatever their record
// numbers (an index updated record by record keeps them in the order they
// were given). The way down to the current entry, with a copy of each inner
// node on it, stays between steps (path_stack.h), so a step within a leaf
// reads nothing and a full scan reads each node once.
//
// Find descends from the root and stops at the first entry met whose key
// begins with the text; it notes its way down so that the steps after it go
// on from the entry found (from an inner entry: into the next subtree).
//
// When the path cannot be kept (no memory for a copy or a place), the step
// answers 0 as at the end of the index and leaves the current entry; the
// next step finds that entry again from the root, by its key and then by
// its record number among the entries with that key. So it does when the
// current entry was set by other means than a step or a find (its record
// number is not the one the path places).
//
// A damaged index ends the program with the fatal "get_node" report and
// m_error 27: a child that leads back to a node of the path, or more node
// visits since the position was set (or in one find) than an index can have
// nodes.
#pragma once

#include "dbase/database.h"

#include <cstddef>
#include <cstdint>

namespace dbase {

struct KeyEntry;

// 1, 0 or -1 as key a is greater than, equal to or less than key b: by value
// for a numeric index, byte by byte as unsigned values for a character index.
int compare_keys(const DatabaseControl* db, const KeyEntry* a, const KeyEntry* b);

// 1, 0 or -1 as the first `length` bytes of the entry's key are greater than,
// equal to or less than those of text, as unsigned values; bytes past the key
// buffer count as 0.
int comparePrefix(const KeyEntry* entry, const char* text, std::size_t length);

// The record number of the first entry of the index, 0 when it has none.
std::uint16_t ndx_first(DatabaseControl* db);

// The record number of the entry after the current one, 0 at the end or
// when memory for the path is short (the current entry then stays). When
// the current entry's place has been lost it is found again below node n.
std::uint16_t ndx_next(DatabaseControl* db, std::uint16_t n);

} // namespace dbase
