// The five commands that dbaux offers the shell ("open", "close", "read",
// "skip", "findwine"), the initialise and end requests that set them up and
// tear them down, and the non-fatal report with which they tell the user why
// the database failed.
//
// Where the database is not there to work on (never opened, closed, or not
// made at all because initialise ran out of memory), the commands touch no
// file: "close" answers "close error", "read" nothing, "skip" "end of file"
// and "findwine" "not found".
#pragma once

#include "dbaux/request_loop.h"

#include <cstdint>
#include <span>

namespace dbaux {

// Zero-fills the data segment and puts the result texts in it. Called once
// at start, before the first request.
void prepareDataSegment(HostLink& link);

// Routes the database's fatal report through the shell (fatal_report.h).
void installFatalReport(HostLink& link);

// The initialise request: registers the five commands in slots 0 to 4 and
// makes the one database control block (status 18 when it cannot), first
// closing and releasing the one an earlier initialise made.
void init_commands(Program& program);

// First half of the end request: closes an open database and releases the
// control block.
void end_commands(Program& program);

void cmd_open(Program& program);
void cmd_close(Program& program);
void cmd_read(Program& program);
void cmd_skip(Program& program);
void cmd_findwine(Program& program);

// Shows the non-fatal report for the database's error code (code 29,
// "Alloc", when there is no control block).
void nonfatal_error(Program& program);

// Writes the value of the field called name (upper-cased in place) of the
// last record read into out: 1 (16-bit integer, logical), 3 (single real,
// numeric) or 4 (text without trailing blanks, at most 79 characters,
// character). 0 when no field has that name. out is cleared first, so
// nothing of an earlier value stays in it.
int match_field(Program& program, char* name, std::span<std::uint8_t, 80> out);

} // namespace dbaux
