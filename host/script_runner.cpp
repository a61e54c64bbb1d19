/*
 * Runs a script of requests against a Session and turns the way dbaux ended into an exit code.
 * runScript reads and parses the lines; settings go straight to the session, requests go through
 * Runner::send, which prints the reply and records whether the run may go on. Replies go to out
 * and diagnostics to err. The implicit initialise and end requests frame the script unless the
 * settings say raw, and finish closes a session whose dbaux is still waiting.
 */
#include "host/script_runner.h"

#include "host/reply_format.h"
#include "host/script_line.h"

#include <istream>
#include <ostream>

namespace j6host {

namespace {

std::string trimmed(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = line.find_last_not_of(" \t\r\n");
    return std::string(line.substr(first, last - first + 1));
}

// Only the code form counts, whether runScript or the script itself sent it. If dbaux ends on a
// named request, that is reported as an end before the end request.
bool isEndRequest(const Request& request) {
    return request.codeForm && request.code == kCodeEnd;
}

// Borrows the session, the streams and the settings by reference, so all four must outlive it. The
// loop in runScript relies on send to set one of the two flags after any outcome but HandedBack.
class Runner {
  public:
    Runner(Session& session, std::ostream& out, std::ostream& err, const RunSettings& settings)
        : m_session(session), m_out(out), m_err(err), m_settings(settings) {}

    bool ended() const { return m_ended; }
    bool ownError() const { return m_ownError; }
    void setOwnError() { m_ownError = true; }

    // Sends one request and prints its outcome; line 0 is an implicit request.
    void send(const std::string& text, const Request& request, long line) {
        const Reply reply = m_session.send(request);
        m_out << (m_settings.json ? formatJson(text, reply) + "\n" : formatText(text, reply));
        if (m_settings.flushEachReply) {
            m_out.flush();
        }
        const std::string where =
            "j6host: " + (line > 0 ? "line " + std::to_string(line) + ": " : std::string());
        switch (reply.outcome) {
        case Outcome::HandedBack:
            return;
        case Outcome::ProgramEnded:
            // The one good ending: the end request was sent and dbaux returned 0. A return code of
            // 0 after any other request still goes through earlyEnd, so it does not count as a
            // finished script.
            if (isEndRequest(request) && reply.returnCode == 0) {
                m_exitCode = 0;
            } else {
                m_err << where << "dbaux ended with return code " << reply.returnCode
                      << (reply.returnCode == 255 ? " (a fatal report)" : "")
                      << (isEndRequest(request) ? "" : " before the end request") << "\n";
                m_exitCode = earlyEnd(reply.returnCode);
            }
            break;
        case Outcome::Aborted:
            m_err << where << "dbaux aborted (status " << int{reply.status}
                  << ") before the end request\n";
            m_exitCode = earlyEnd(m_session.exitStatus());
            break;
        case Outcome::Died:
            m_err << where << reply.error << "\n";
            m_exitCode = earlyEnd(m_session.exitStatus());
            break;
        // A timeout also counts as ended below, so no more lines, no end request and no close in
        // finish follow it.
        case Outcome::TimedOut:
            m_err << where << "request \"" << text << "\" timed out: " << reply.error << "\n";
            m_exitCode = kExitTimedOut;
            break;
        case Outcome::LinkError:
        case Outcome::NotSent:
            m_err << where << reply.error << "\n";
            m_exitCode = kExitOwnError;
            break;
        }
        // A request that could not be laid out leaves dbaux waiting.
        const bool waiting = reply.outcome == Outcome::NotSent && m_session.running();
        // Once set, the flag survives the later end request. m_ended stays false in this case, so
        // that the end request can still be sent.
        m_ownError = m_ownError || waiting;
        m_ended = !waiting;
    }

    // After the last line: a dbaux that still waits is told the link is
    // closed, and the run failed unless j6host's own error already says so.
    void finish() {
        if (m_ended) {
            return;
        }
        // Gets here when a raw script sent no end request, or when the end request was handed back
        // or could not be laid out. A negative status leaves m_exitCode unchanged.
        const int status = m_session.close();
        if (status >= 0 && !m_ownError) {
            m_err << "j6host: the script did not end dbaux; it " << m_session.howItEnded()
                  << " when the link closed\n";
            m_exitCode = earlyEnd(status);
        }
    }

    int exitCode() const { return m_ownError ? kExitOwnError : m_exitCode; }

  private:
    // Only a positive status is passed on: 3 stays 3, while 0 and -1 both become kExitEndedEarly.
    static int earlyEnd(int status) { return status > 0 ? status : kExitEndedEarly; }

    Session& m_session;
    std::ostream& m_out;
    std::ostream& m_err;
    const RunSettings& m_settings;
    bool m_ended = false;    // dbaux is gone: no further request can be served
    bool m_ownError = false; // j6host could not do what a line asked: no further line runs
    int m_exitCode = 0;
};

} // namespace

int runScript(Session& session, std::istream& in, std::ostream& out, std::ostream& err,
              const RunSettings& settings) {
    Runner runner(session, out, err, settings);
    if (!settings.raw) {
        runner.send("#0xFA", Request::coded(kCodeInitialise), 0);
    }
    long lineNumber = 0;
    std::string line;
    while (!runner.ended() && !runner.ownError()) {
        if (settings.interactive) {
            out << "j6host> " << std::flush;
        }
        // The end of the input leaves both flags unset, so the end request after the loop is still
        // sent.
        if (!std::getline(in, line)) {
            break;
        }
        ++lineNumber;
        ScriptLine parsed;
        std::string error;
        if (!parseScriptLine(line, parsed, error)) {
            err << "j6host: line " << lineNumber << ": " << error << "\n";
            // A mistyped line costs an interactive user nothing but a message. In a script it ends
            // the reading, and kExitOwnError becomes the result whatever dbaux returns later.
            if (settings.interactive) {
                continue;
            }
            runner.setOwnError();
            break;
        }
        switch (parsed.kind) {
        case ScriptLine::Kind::Skip:
            break;
        case ScriptLine::Kind::SetOptions:
            session.setOptions(parsed.value);
            break;
        case ScriptLine::Kind::SetAbort:
            session.setAbortRequest(parsed.value);
            break;
        case ScriptLine::Kind::Send:
            runner.send(trimmed(line), parsed.request, lineNumber);
            break;
        }
    }
    // Reads one line further to see whether anything is left unrun; without such a line there is
    // nothing to report.
    if ((runner.ended() || runner.ownError()) && std::getline(in, line)) {
        err << "j6host: " << (runner.ownError() ? "" : "dbaux has ended; ")
            << "the lines after line " << lineNumber << " are not run\n";
    }
    if (!runner.ended() && !settings.raw) {
        // Also after a bad line, so that dbaux closes its database.
        runner.send("#0xFB", Request::coded(kCodeEnd), 0);
    }
    // Must come after the end request, which normally ends dbaux and makes this call do nothing.
    runner.finish();
    return runner.exitCode();
}

} // namespace j6host
