// What the integration tests share: the programs under test, database files
// in a fresh directory and a session on the real dbaux there. Programs are
// run with test_support::runProgram (tests/support/program_run.h).
#pragma once

#include "shell_link/dbaux_session.h"
#include "tests/support/dbf_writer.h"
#include "tests/support/ndx_writer.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

#include <string>
#include <vector>

namespace host_test {

using test_support::lines;
using test_support::ProgramRun;
using test_support::RunOptions;
using test_support::runProgram;

// The database most tests use, STOCK.DBF with STOCKX.NDX on NAME:
//
//   rec NAME (C 20)  PRICE (N 8.2) FLAG (L) NOTE (C 30)
//   1   A1B22C333X   12.50         y        (blanks only)
//   2   A1C333       "  3.25"      f        second
//   3   A1B22C333    7             ?        third
//   4   B            (blank)       T        x
//
// Key order: A1B22C333 (3), A1B22C333X (1), A1C333 (2), B (4).
test_support::DbfSpec stockSpec();
// Writes the data file base.DBF and its index index.NDX (on the first field)
// into dir.
void writeDatabase(const test_support::TempDir& dir, const test_support::DbfSpec& plan,
                   const std::string& base = "STOCK", const std::string& index = "STOCKX");

// A session on the real dbaux, running in dir.
j6host::SessionOptions dbauxIn(const test_support::TempDir& dir);

// A string argument.
j6host::Arg s(const std::string& text);

// The results of a reply as "slot:type:value" (texts as they are, reals and
// integers in decimal, "none" for a value the host did not read).
std::vector<std::string> results(const j6host::Reply& reply);

} // namespace host_test
