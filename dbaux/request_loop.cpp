/*
 * Serves requests one at a time: serveRequest dispatches by name or by code, and runRequestLoop
 * yields to the shell between requests until an end request or a yield that does not resume.
 * Results travel through the link's status; the returned outcome only says whether to go on.
 */
#include "dbaux/request_loop.h"

#include "dbaux/exit_status.h"

namespace dbaux {

RequestOutcome serveRequest(Program& program) {
    HostLink& link = program.link;
    link.begin_request();
    const RequestBytes request = link.copyRequest();
    // A nonzero first byte marks a request by name; byte 1 is looked at only when the first is
    // zero.
    if (request[0] != 0) {
        const CommandEntry* entry = program.commands.findByName(request);
        if (entry != nullptr && entry->handler != nullptr) {
            entry->handler(program);
        } else {
            link.set_status(block::STATUS_NO_SUCH_NAME);
        }
        return RequestOutcome::HAND_BACK;
    }
    const std::uint8_t code = request[1];
    // The two reserved codes are tested before the slots, so a command in either of those slots
    // cannot be reached by code.
    if (code == block::CODE_INITIALISE) {
        program.initialise(program);
    } else if (code == block::CODE_END) {
        program.end(program);
        link.set_block_status(link.requestStatus());
        return RequestOutcome::END_PROGRAM;
    } else if (const CommandEntry* entry = program.commands.findBySlot(code);
               entry != nullptr && entry->handler != nullptr) {
        entry->handler(program);
    } else {
        link.set_status(block::STATUS_NO_SUCH_SLOT);
    }
    return RequestOutcome::HAND_BACK;
}

int runRequestLoop(Program& program) {
    HostLink& link = program.link;
    program.commands.clear();
    link.save_resume_point();
    for (;;) {
        if (serveRequest(program) == RequestOutcome::END_PROGRAM) {
            link.port().endProgram(EXIT_END, link.dataSegment());
            return EXIT_END;
        }
        switch (link.yield_to_shell()) {
        // This break leaves only the switch; the for loop then serves the next request.
        case YieldOutcome::RESUMED:
            break;
        case YieldOutcome::ABORTED:
            return EXIT_AFTER_ABORT;
        case YieldOutcome::LINK_BROKEN:
            return EXIT_LINK_GONE;
        }
    }
}

} // namespace dbaux
