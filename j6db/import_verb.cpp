// j6db import: not built yet; the verb is listed so that the command line is
// settled.
#include "j6db/failure.h"
#include "j6db/verbs.h"

#include <cstdio>

namespace j6db {

int runImport(int, char**) {
    std::fputs("j6db: import is not built yet\n", stderr);
    return EXIT_USAGE;
}

} // namespace j6db
