// The fatal report: its text shown through the shell's service 1, then the
// program's end with return code 255 and no hand-back of the request.
#pragma once

#include "dbaux/host_link.h"

#include <string>
#include <string_view>

namespace dbaux {

// "\nC to dBASE fatal interface error: " followed by message.
std::string fatalReportText(std::string_view message);

// Shows the report and ends the program (exit status 0x7FFF, seen as 255).
// Only a test port comes back from the end.
void fatalReport(HostLink& link, std::string_view message);

} // namespace dbaux
