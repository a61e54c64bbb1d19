// Any script line: j6host parses it or names what is wrong with it.
#include "j6host/script_line.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    j6host::ScriptLine line;
    const j6::Result<void> read =
        j6host::parseScriptLine(std::string_view(reinterpret_cast<const char*>(data), size), line);
    if (!read && read.error().empty()) {
        std::abort(); // a refusal always says why
    }
    return 0;
}
