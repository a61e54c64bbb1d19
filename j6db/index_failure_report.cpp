// The library's fatal reports, told to the user of j6db.
#include "j6db/index_failure_report.h"

#include "dbase/database.h"
#include "j6db/failure.h"

#include <cstdio>
#include <cstdlib>

namespace j6db {

namespace {

std::string reportedIndexName;
Output* reportOutput = nullptr;

// The index name and output come from the file's two variables, since a hook is given only the
// report's text.
[[noreturn]] void endOnReport(const char* report) {
    if (reportOutput != nullptr) {
        reportOutput->abandon();
    }
    std::fprintf(stderr, "j6db: %s: %s\n", reportedIndexName.c_str(), fatalMessage(report).c_str());
    if (reportOutput != nullptr && reportOutput->recordsBegun()) {
        std::fputs(stoppedExportNote(*reportOutput).c_str(), stderr);
    }
    // exit does not unwind the stack, so a caller's local objects are not destroyed; whatever must
    // still be written has to be done above.
    std::exit(EXIT_DAMAGED);
}

void hook(const char* report) {
    endOnReport(report);
}

} // namespace

std::string fatalMessage(const char* report) {
    unsigned node = 0;
    unsigned code = 0;
    // Both numbers must be read for the message to be reworded; any other report is returned as it
    // came. A report ending "node: 7, p->m_error=3" gives node 7 and code 3.
    if (std::sscanf(report, "get_node: couldn't find node: %u, p->m_error=%u", &node, &code) != 2) {
        return report;
    }
    if (node == 0) {
        return "the index is damaged: an inner node has a child link of 0";
    }
    if (code == dbase::ERR_NODE_POSITION) {
        return "the index is damaged: node " + std::to_string(node) +
               " cannot be reached in the file";
    }
    return "the index is damaged: node " + std::to_string(node) +
           " cannot be read (it lies past the end of the file, holds more keys than a node "
           "may, or leads back to a node above it)";
}

void routeFatalReports(const std::string& indexName, Output* out) {
    reportedIndexName = indexName;
    // Only the pointer is kept, so the Output must still exist whenever a report arrives.
    reportOutput = out;
    dbase::setFatalHook(hook);
}

} // namespace j6db
