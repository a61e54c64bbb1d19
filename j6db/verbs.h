// The verbs of j6db: each is a function over the words after the program's
// name (argv[0] is the verb itself), returning the exit status. A new verb
// is a new NAME_verb.cpp and one row of the table in verbs.cpp.
#pragma once

#include <span>

namespace j6db {

using VerbRun = int (*)(int argc, char** argv);

struct Verb {
    const char* name;
    const char* usage; // the line after "j6db " in the overview of --help
    VerbRun run;
};

// Every verb, in the order the overview lists them.
std::span<const Verb> verbs();

int runCheck(int argc, char** argv);
int runExport(int argc, char** argv);
int runImport(int argc, char** argv);
int runIndex(int argc, char** argv);
int runInfo(int argc, char** argv);

} // namespace j6db
