// The table of verbs.
#include "j6db/verbs.h"

namespace j6db {

namespace {

// verbs() hands out a view of this array itself, not a copy, so the span stays valid throughout
// and shows the rows in this order.
constexpr Verb VERBS[] = {
    {"check", "check DATABASE [INDEX]...", runCheck},
    {"export", "export [OPTION]... DATABASE [INDEX]", runExport},
    {"import", "import INPUT -o DATABASE [OPTION]...", runImport},
    {"index", "index DATABASE INDEX [--on EXPRESSION]", runIndex},
    {"info", "info DATABASE [INDEX]", runInfo},
};

} // namespace

std::span<const Verb> verbs() {
    return VERBS;
}

} // namespace j6db
