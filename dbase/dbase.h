// The dBASE II library: the data file (.DBF) and its index (.NDX) as dbaux
// and the tools read them. What it offers (a program includes these and no
// other header here):
//
//   database.h     the database control block and the operations on it: open, read,
//                  step and find in key order, close
//   db_file.h      an open file of the database and the few stream operations used
//   dbf_layout.h   the byte layout of the data file
//   ndx_layout.h   the byte layout of the index file
//   index_header.h the index header in memory, with the current position
//   index_shape.h  the shape of an open index: its depth, its nodes and leaf entries
//   prefix_seek.h  every entry whose key begins with a text, in key order
//   raw_record.h   the stored bytes of a record, field by field
//
// The other headers (the node cache and its buffers, the node codec, the path
// stack, numbers and numeric keys, the memory budget) are its machinery, for
// the library itself and its tests.
#pragma once

#include "dbase/database.h"
#include "dbase/db_file.h"
#include "dbase/dbf_layout.h"
#include "dbase/index_header.h"
#include "dbase/index_shape.h"
#include "dbase/ndx_layout.h"
#include "dbase/prefix_seek.h"
#include "dbase/raw_record.h"
