// The dBASE II library: the data file (.DBF) and its index (.NDX) as dbaux
// and the tools read them. What it offers (a program includes these and no
// other header here):
//
//   database.h        the database control block and the operations on it: open, read,
//                     step and find in key order, close
//   db_file.h         an open file of the database and the few stream operations used
//   dbf_layout.h      the byte layout of the data file
//   ndx_layout.h      the byte layout of the index file
//   index_header.h    the index header in memory, with the current position
//   index_shape.h     the shape of an open index: its depth, its nodes and leaf entries
//   prefix_seek.h     every entry whose key begins with a text, in key order
//   leaf_entries.h    every leaf entry of a sound index at once, in key order
//   raw_record.h      the stored bytes of a record, field by field
//   held_key.h        entries' keys kept in order, compared with keys computed from records
//   dbf_header.h      the header of a data file held in memory
//   key_expression.h  the key expressions of indexes, computed over a record
//   check_finding.h   what a check found, as values
//   data_check.h      the check of a data file held in memory
//   index_check.h     the check of an index file against its data
//   index_from_data.h the bulk-built index of every record of a data file
//   data_file_writer.h a new data file written whole
//   stored_value.h    values into the stored forms of a record
//   decimal_value.h   numbers of numeric fields held exactly, and a decimal text's parts
//
// The other headers (the node cache, the node codec, the path stack, numbers,
// the memory budget) are its machinery, for the library itself and its tests.
#pragma once

#include "dbase/check_finding.h"
#include "dbase/data_check.h"
#include "dbase/data_file_writer.h"
#include "dbase/database.h"
#include "dbase/db_file.h"
#include "dbase/dbf_header.h"
#include "dbase/dbf_layout.h"
#include "dbase/decimal_value.h"
#include "dbase/held_key.h"
#include "dbase/index_check.h"
#include "dbase/index_from_data.h"
#include "dbase/index_header.h"
#include "dbase/index_shape.h"
#include "dbase/key_expression.h"
#include "dbase/leaf_entries.h"
#include "dbase/ndx_layout.h"
#include "dbase/prefix_seek.h"
#include "dbase/raw_record.h"
#include "dbase/stored_value.h"
