// The library's fatal reports, told to the user of dbexport.
#include "tools/dbexport/fatal_report.h"

#include "dbaux/dbase/database.h"
#include "tools/dbexport/failure.h"

#include <cstdio>
#include <cstdlib>

namespace dbexport {

namespace {

// Ends the program with one readable line when the library reports a fatal index failure.
// route_fatal_reports stores the index name and the output and installs hook(), which is handed
// nothing but the report, so both are kept in variables of this file. end_on_report then deals
// with the output, prints what fatal_message makes of the report, and exits.
std::string g_index_name;
// Not owned, and null when there is no output to look after; it must stay valid as long as a
// report can come.
Output* g_output = nullptr;

[[noreturn]] void end_on_report(const char* report) {
    // std::exit does not unwind the stack, so destructors of local objects will not run; the
    // output has to be dealt with here.
    if (g_output != nullptr) {
        g_output->abandon();
    }
    std::fprintf(stderr, "dbexport: %s: %s\n", g_index_name.c_str(), fatal_message(report).c_str());
    std::exit(kExitDamaged);
}

void hook(const char* report) {
    end_on_report(report);
}

} // namespace

std::string fatal_message(const char* report) {
    unsigned node = 0;
    unsigned code = 0;
    // Both numbers must be read for the report to count as a node failure; any other report is
    // returned word for word.
    if (std::sscanf(report, "get_node: couldn't find node: %u, p->m_error=%u", &node, &code) != 2) {
        return report;
    }
    if (node == 0) {
        return "the index is damaged: an inner node has a child link of 0";
    }
    if (code == dbase::kErrNodePosition) {
        return "the index is damaged: node " + std::to_string(node) +
               " cannot be reached in the file";
    }
    return "the index is damaged: node " + std::to_string(node) +
           " cannot be read (it lies past the end of the file, holds more keys than a node "
           "may, or leads back to a node above it)";
}

void route_fatal_reports(const std::string& index_name, Output* out) {
    g_index_name = index_name;
    g_output = out;
    dbase::set_fatal_hook(hook);
}

} // namespace dbexport
