/*
 * Runs the program's life as a loop: serve the request in the block, yield to the shell, and
 * repeat once resumed. The first request is served before any yield, so it must be in the block
 * when the loop starts.
 */
#include "dbaux/link/request_loop.h"

#include "dbaux/link/exit_status.h"

namespace dbaux {

RequestOutcome serve_request(Program& program) {
    HostLink& link = program.link;
    link.begin_request();
    const RequestBytes request = link.copy_request();
    // A nonzero first byte means a name; zero means that the second byte is a code, where
    // initialise and end are tested before the command slots.
    if (request[0] != 0) {
        const CommandEntry* entry = program.commands.find_by_name(request);
        if (entry != nullptr && entry->handler != nullptr) {
            entry->handler(program);
        } else {
            link.set_status(block::STATUS_NO_SUCH_NAME);
        }
        return RequestOutcome::HandBack;
    }
    const std::uint8_t code = request[1];
    if (code == block::CODE_INITIALISE) {
        program.initialise(program);
    } else if (code == block::CODE_END) {
        program.end(program);
        // The end request is not followed by a yield, so its status must be written to the block
        // here.
        link.set_block_status(link.request_status());
        return RequestOutcome::EndProgram;
    } else if (const CommandEntry* entry = program.commands.find_by_slot(code);
               entry != nullptr && entry->handler != nullptr) {
        entry->handler(program);
    } else {
        link.set_status(block::STATUS_NO_SUCH_SLOT);
    }
    return RequestOutcome::HandBack;
}

int run_request_loop(Program& program) {
    HostLink& link = program.link;
    program.commands.clear();
    // Must precede the first yield, which compares the returned context with this one.
    link.save_resume_point();
    for (;;) {
        if (serve_request(program) == RequestOutcome::EndProgram) {
            link.port().endProgram(kExitEnd, link.data_segment());
            return kExitEnd;
        }
        switch (link.yield_to_shell()) {
        case YieldOutcome::Resumed:
            break;
        case YieldOutcome::Aborted:
            return kExitAfterAbort;
        case YieldOutcome::LinkBroken:
            return kExitLinkGone;
        }
    }
}

} // namespace dbaux
