// The configuration file library: j6.cfg as confman and j6cfg read and write
// it. What it offers (a program includes these and no other header here):
//
//   config_image.h          the image in memory: the record, the banner lines, the menus
//   config_record.h         the configuration record as its 2100 bytes
//   config_record_layout.h  the byte layout of the record and its sub-records
//   menu_records.h          the pull-down menus: MenuTable headers and CmdMenu entries
//   menu_record_layout.h    the byte layout of the two menu records
//   config_store.h          load, defaults and save of the whole file
//   config_encode.h         the image as the bytes of its file
//   config_path.h           the default name, and the file a typed name stands for
//   file_stamp.h            which version of the file was read: identity, size, time
//   default_menus.h         the four built-in pull-down menus
//   choice_list.h           lists of named codes, and their two lookups
//   screen_choices.h        the screens' choice lists: colours, borders, switches
//   menu_choices.h          the menu records' choice lists: prompt types, accelerators
//   record_schema.h         every field of the records under the name j6cfg gives it
//   value_names.h           the names under which coded values are shown
//   text_slot.h             texts in fixed slots of records, by slot or by field
//   screen_model.h          the shell's 80 x 25 screen as the image sets it, with its overlays
//   layout_check.h          advice on that screen: windows past the edge, hidden text, clashes
//
// Every other field is read and written through its RecordField with the
// little-endian helpers (common/le_bytes.h).
#pragma once

#include "config_file/choice_list.h"
#include "config_file/config_encode.h"
#include "config_file/config_image.h"
#include "config_file/config_path.h"
#include "config_file/config_record.h"
#include "config_file/config_record_layout.h"
#include "config_file/config_store.h"
#include "config_file/default_menus.h"
#include "config_file/file_stamp.h"
#include "config_file/layout_check.h"
#include "config_file/menu_choices.h"
#include "config_file/menu_record_layout.h"
#include "config_file/menu_records.h"
#include "config_file/record_schema.h"
#include "config_file/screen_choices.h"
#include "config_file/screen_model.h"
#include "config_file/text_slot.h"
#include "config_file/value_names.h"
