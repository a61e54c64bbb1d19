// The texts of the non-fatal report, with which a command tells the user why
// the database failed.
#pragma once

#include <cstdint>
#include <string>

namespace dbaux {

// The report for database error code: the message-table text of the code in
// "\nC to dBASE non-fatal interface error: %s.\n", or
// "\nUnspecified non-fatal C to dBASE error." when the code has no text.
std::string nonfatalReportText(std::uint8_t code);

} // namespace dbaux
