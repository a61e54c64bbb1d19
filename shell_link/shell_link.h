// The shell's side of the link with dbaux: enough to be the host that starts
// dbaux and drives it (docs/host-link.md). What it offers (a program includes
// these and no other header here):
//
//   dbaux_session.h  a session on a dbaux child: start it, send requests, end it
//   link_request.h   a request: a name or a code, and its typed arguments
//   link_reply.h     what a request gave back: the outcome, status, results and services
//
// The other headers (the shared memory and its layout, the child process, the
// hand-overs, the request writer, the result reader, the service desk) are
// its machinery, for the library itself and its tests.
#pragma once

#include "shell_link/dbaux_session.h"
#include "shell_link/link_reply.h"
#include "shell_link/link_request.h"
