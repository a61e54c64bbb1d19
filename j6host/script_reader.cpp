#include "j6host/script_reader.h"

#include <istream>
#include <streambuf>

namespace j6host {

LineRead readScriptLine(std::istream& in, std::string& line) {
    line.clear();
    const std::istream::sentry ready(in, true);
    if (!ready) {
        return LineRead::END;
    }
    std::streambuf& bytes = *in.rdbuf();
    try {
        for (;;) {
            const int c = bytes.sbumpc();
            if (c == std::char_traits<char>::eof()) {
                in.setstate(line.empty() ? std::ios::eofbit | std::ios::failbit : std::ios::eofbit);
                return line.empty() ? LineRead::END : LineRead::LINE;
            }
            if (c == '\n') {
                return LineRead::LINE;
            }
            if (line.size() == MAX_SCRIPT_LINE) {
                return LineRead::TOO_LONG;
            }
            line.push_back(static_cast<char>(c));
        }
    } catch (...) {
        // A file that cannot be read (a directory) throws from its buffer;
        // errno still tells why.
        in.setstate(std::ios::badbit);
        return LineRead::END;
    }
}

} // namespace j6host
