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
//   node_buffer.h  a node entry (KeyEntry): the current position's key and record
//   numeric_key.h  numeric keys: their decoding and encoding
//   data_check.h   the checks of a data file held in memory
//   index_check.h  the checks of an index against its tree and its data
//   key_expression.h      key expressions: parsed, and computed for a record
//   index_from_data.h     an index built in bulk from a data file
//   data_file_writer.h    a new data file, whole
//   stored_value.h        values into their stored forms, checked
//
// The other headers (the node cache, the node codec, the path stack, numbers,
// the memory budget) are its machinery, for the library itself and its tests.
#pragma once

#include "dbase/data_check.h"
#include "dbase/data_file_writer.h"
#include "dbase/database.h"
#include "dbase/db_file.h"
#include "dbase/dbf_layout.h"
#include "dbase/index_check.h"
#include "dbase/index_from_data.h"
#include "dbase/index_header.h"
#include "dbase/index_shape.h"
#include "dbase/key_expression.h"
#include "dbase/ndx_layout.h"
#include "dbase/node_buffer.h"
#include "dbase/numeric_key.h"
#include "dbase/prefix_seek.h"
#include "dbase/raw_record.h"
#include "dbase/stored_value.h"
