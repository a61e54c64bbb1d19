#include "dbaux/fatal_report.h"

#include "dbaux/data_segment.h"
#include "dbaux/exit_status.h"

namespace dbaux {

std::string fatalReportText(std::string_view message) {
    std::string text = "\nC to dBASE fatal interface error: ";
    text += message;
    return text;
}

void fatalReport(HostLink& link, std::string_view message) {
    // The report buffer holds 255 characters, far more than the longest
    // message of the database (87 characters with its prefix).
    link.putDataText(data_segment_layout::REPORT_TEXT, fatalReportText(message));
    // The service's status is not looked at.
    link.show_text(data::offsetOf(data_segment_layout::REPORT_TEXT));
    link.port().endProgram(EXIT_FATAL, link.dataSegment());
}

} // namespace dbaux
