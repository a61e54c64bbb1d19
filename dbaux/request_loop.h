// The main routine of dbaux: the command table, the program state that the
// commands share, and the request cycle that serves one request per resume.
#pragma once

#include "dbaux/command_table.h"
#include "dbaux/host_link.h"

#include <cstdint>

namespace dbase {
struct DatabaseControl;
}

namespace dbaux {

// The one database of the program, as the commands see it.
struct DatabaseState {
    dbase::DatabaseControl* db = nullptr; // made by the initialise request
    std::uint16_t currentRecord = 0;      // what "read" reads; 0 = none
    std::uint8_t open = 0;                // 1 from a successful "open" to a successful "close"
};

// The initialise and end requests, which are not commands.
using RequestHandler = void (*)(Program&);

struct Program {
    HostLink& link;
    RequestHandler initialise; // code 0xFA: registers the commands, makes the database
    RequestHandler end;        // code 0xFB, before the program ends
    CommandTable commands{};
    DatabaseState database{};
};

enum class RequestOutcome { HAND_BACK, END_PROGRAM };

// One request, from begin_request to its dispatch: a name finds its command
// (status 2 when none), a code runs initialise (0xFA), end (0xFB, which
// writes the status into the block and asks the program to end) or the
// command in that slot (status 1 when none).
RequestOutcome serveRequest(Program& program);

// The main routine after locate_host_block: empties the command table,
// records the resume point and serves requests until the end request, which
// ends the program with return code 0. Only a test port comes back from the
// end, the abort or a broken link; the result is then the program's status.
int runRequestLoop(Program& program);

} // namespace dbaux
