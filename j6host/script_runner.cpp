#include "j6host/script_runner.h"

#include "j6host/reply_format.h"
#include "j6host/script_line.h"
#include "j6host/script_reader.h"

#include <cerrno>
#include <cstring>
#include <istream>
#include <ostream>

namespace j6host {

namespace {

std::string_view trimmed(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = line.find_last_not_of(" \t\r\n");
    return line.substr(first, last - first + 1);
}

bool isEndRequest(const Request& request) {
    return request.codeForm && request.code == CODE_END;
}

// Outcomes wait until this much has gathered, unless a person watches: a
// write to the output a block, not one for each request.
constexpr std::size_t OUTPUT_BLOCK = 4096;

class Runner {
  public:
    Runner(Session& session, std::ostream& out, std::ostream& err, const RunSettings& settings)
        : session_(session), out_(out), err_(err), settings_(settings) {}

    bool ended() const { return ended_; }
    bool ownError() const { return ownError_; }
    void setOwnError() { ownError_ = true; }

    // Sends one request and prints its outcome; line 0 is an implicit request.
    void send(std::string_view text, const Request& request, long line) {
        session_.send(request, reply_);
        const Reply& reply = reply_;
        if (settings_.json) {
            appendJson(pending_, text, reply);
            pending_ += '\n';
        } else {
            appendText(pending_, text, reply);
        }
        if (settings_.flushEachReply || pending_.size() >= OUTPUT_BLOCK) {
            writePending();
        }
        if (reply.outcome == Outcome::HANDED_BACK) {
            return;
        }
        writePending(); // before what is said about it on standard error
        const std::string where =
            "j6host: " + (line > 0 ? "line " + std::to_string(line) + ": " : std::string());
        switch (reply.outcome) {
        case Outcome::HANDED_BACK:
            return;
        case Outcome::PROGRAM_ENDED:
            if (isEndRequest(request) && reply.returnCode == 0) {
                exitCode_ = 0;
            } else {
                err_ << where << "dbaux ended with return code " << reply.returnCode
                     << (reply.returnCode == 255 ? " (a fatal report)" : "")
                     << (isEndRequest(request) ? "" : " before the end request") << "\n";
                exitCode_ = earlyEnd(reply.returnCode);
            }
            break;
        case Outcome::ABORTED:
            err_ << where << "dbaux aborted (status " << int{reply.status}
                 << ") before the end request\n";
            exitCode_ = earlyEnd(session_.exitStatus());
            break;
        case Outcome::DIED:
            err_ << where << reply.error << "\n";
            exitCode_ = earlyEnd(session_.exitStatus());
            break;
        case Outcome::TIMED_OUT:
            err_ << where << "request \"" << text << "\" timed out: " << reply.error << "\n";
            exitCode_ = EXIT_TIMED_OUT;
            break;
        case Outcome::LINK_ERROR:
        case Outcome::NOT_SENT:
            err_ << where << reply.error << "\n";
            exitCode_ = EXIT_OWN_ERROR;
            break;
        }
        // A request that could not be laid out leaves dbaux waiting.
        const bool waiting = reply.outcome == Outcome::NOT_SENT && session_.running();
        ownError_ = ownError_ || waiting;
        ended_ = !waiting;
    }

    // After the last line: a dbaux that still waits is told the link is
    // closed, and the run failed unless j6host's own error already says so.
    void finish() {
        writePending();
        if (ended_) {
            return;
        }
        const int status = session_.close();
        if (status >= 0 && !ownError_) {
            err_ << "j6host: the script did not end dbaux; it " << session_.howItEnded()
                 << " when the link closed\n";
            exitCode_ = earlyEnd(status);
        }
    }

    int exitCode() const { return ownError_ ? EXIT_OWN_ERROR : exitCode_; }

    // Writes the outcomes that wait; before anything else is written, and at
    // the end.
    void writePending() {
        if (!pending_.empty()) {
            out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
            pending_.clear();
            if (settings_.flushEachReply) {
                out_.flush();
            }
            checkOutput();
        }
    }

    // Outcomes that cannot be written (a full disk) make a failed run, and
    // no further line is run for nobody to read.
    void checkOutput() {
        if (!out_ && !outputLost_) {
            err_ << "j6host: cannot write the output: " << std::strerror(errno) << "\n";
            outputLost_ = true;
            ownError_ = true;
        }
    }

  private:
    static int earlyEnd(int status) { return status > 0 ? status : EXIT_ENDED_EARLY; }

    Session& session_;
    std::ostream& out_;
    std::ostream& err_;
    const RunSettings& settings_;
    bool ended_ = false;    // dbaux is gone: no further request can be served
    bool ownError_ = false; // j6host could not do what a line asked: no further line runs
    bool outputLost_ = false;
    int exitCode_ = 0;
    std::string pending_; // outcomes not yet written
    Reply reply_;         // the last request's, kept for its room
};

} // namespace

int runScript(Session& session, std::istream& in, std::ostream& out, std::ostream& err,
              const RunSettings& settings) {
    Runner runner(session, out, err, settings);
    if (!settings.raw) {
        runner.send("#0xFA", Request::coded(CODE_INITIALISE), 0);
    }
    long lineNumber = 0;
    int readError = 0; // a script that cannot be read (a directory) is not an empty one
    bool lineTooLong = false;
    std::string line;
    // Kept from line to line, with the room of the last line's request.
    ScriptLine parsed;
    std::string error;
    while (!runner.ended() && !runner.ownError()) {
        if (in.tie() != nullptr) {
            // Reading flushes the output tied to the input (standard input's
            // to standard output): a program that feeds j6host through a pipe
            // gets every answer before j6host waits for its next line.
            runner.writePending();
        }
        if (settings.interactive) {
            out << "j6host> " << std::flush;
        }
        const LineRead read = readScriptLine(in, line);
        if (read == LineRead::END) {
            readError = in.bad() ? errno : 0;
            break;
        }
        if (read == LineRead::TOO_LONG) {
            runner.writePending();
            err << "j6host: line " << lineNumber + 1 << ": longer than " << MAX_SCRIPT_LINE
                << " bytes (a request holds at most 61,440 bytes of arguments)\n";
            lineTooLong = true;
            runner.setOwnError();
            break;
        }
        // Reading flushes the output tied to the input: a failed write shows
        // here first, while errno still tells why.
        runner.checkOutput();
        if (runner.ownError()) {
            break;
        }
        ++lineNumber;
        error.clear();
        if (!parseScriptLine(line, parsed, error)) {
            runner.writePending();
            err << "j6host: line " << lineNumber << ": " << error << "\n";
            if (settings.interactive) {
                continue;
            }
            runner.setOwnError();
            break;
        }
        switch (parsed.kind) {
        case ScriptLine::Kind::SKIP:
            break;
        case ScriptLine::Kind::SET_OPTIONS:
            session.setOptions(parsed.value);
            break;
        case ScriptLine::Kind::SET_ABORT:
            session.setAbortRequest(parsed.value);
            break;
        case ScriptLine::Kind::SEND:
            runner.send(trimmed(line), parsed.request, lineNumber);
            break;
        }
    }
    runner.writePending();
    if (readError != 0 || in.bad()) {
        err << "j6host: cannot read the script"
            << (lineNumber > 0 ? " after line " + std::to_string(lineNumber) : std::string())
            << ": " << std::strerror(readError != 0 ? readError : EIO) << "\n";
        runner.setOwnError();
    } else if ((runner.ended() || runner.ownError()) && !settings.interactive && !lineTooLong &&
               readScriptLine(in, line) != LineRead::END) {
        // Lines a script still holds are named; someone typing is not made to
        // type one more line before j6host can end.
        err << "j6host: " << (runner.ownError() ? "" : "dbaux has ended; ")
            << (lineNumber > 0 ? "the lines after line " + std::to_string(lineNumber)
                               : std::string("the lines of the script"))
            << " are not run\n";
    }
    if (!runner.ended() && !settings.raw) {
        // Also after a bad line, so that dbaux closes its database.
        runner.send("#0xFB", Request::coded(CODE_END), 0);
    }
    runner.finish();
    out.flush();
    runner.checkOutput();
    if (settings.json) {
        out << "{\"exit\": " << runner.exitCode() << "}\n" << std::flush;
        runner.checkOutput();
    }
    return runner.exitCode();
}

} // namespace j6host
