#include "j6host/script_reader.h"

#include <istream>
#include <memory>

namespace j6host {

LineRead readScriptLine(std::istream& in, std::string& line) {
    line.clear();
    // istream::getline looks for the line end in the stream's buffer a block
    // at a time; room for one byte past the bound tells a line that is too
    // long from one that is exactly as long as allowed.
    // Left uninitialised: only the pages a line reaches are ever touched.
    constexpr std::size_t ROOM = MAX_SCRIPT_LINE + 2;
    thread_local const std::unique_ptr<char[]> room(new char[ROOM]);
    in.getline(room.get(), static_cast<std::streamsize>(ROOM));
    const auto taken = static_cast<std::size_t>(in.gcount());
    if (in.bad()) {
        // A file that cannot be read (a directory); errno still tells why.
        return LineRead::END;
    }
    if (in.fail()) {
        if (taken == 0) {
            return LineRead::END; // nothing left (eof, or nothing readable)
        }
        // The bound was reached with no line end: the line is too long.
        return LineRead::TOO_LONG;
    }
    // A line end that was taken is counted in gcount but not stored; a line
    // one byte past the bound that ends right there is still too long.
    const std::size_t stored = in.eof() ? taken : taken - 1;
    if (stored > MAX_SCRIPT_LINE) {
        return LineRead::TOO_LONG;
    }
    line.assign(room.get(), stored);
    return LineRead::LINE;
}

} // namespace j6host
