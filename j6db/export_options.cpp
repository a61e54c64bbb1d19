// Reading the command line of j6db export with getopt_long.
#include "j6db/export_options.h"

#include <getopt.h>

namespace j6db {

namespace {

enum LongOnly : int {
    OPT_FORMAT = 256,
    OPT_FIELDS,
    OPT_FIND,
    OPT_DELETED,
    OPT_KEEP_BLANKS,
    OPT_TRUST_INDEX,
    OPT_HELP,
    OPT_VERSION,
};

const option LONG_OPTIONS[] = {
    {"output", required_argument, nullptr, 'o'},
    {"format", required_argument, nullptr, OPT_FORMAT},
    {"fields", required_argument, nullptr, OPT_FIELDS},
    {"find", required_argument, nullptr, OPT_FIND},
    {"deleted", no_argument, nullptr, OPT_DELETED},
    {"keep-blanks", no_argument, nullptr, OPT_KEEP_BLANKS},
    {"trust-index", no_argument, nullptr, OPT_TRUST_INDEX},
    {"help", no_argument, nullptr, OPT_HELP},
    {"version", no_argument, nullptr, OPT_VERSION},
    {nullptr, 0, nullptr, 0},
};

std::optional<Format> formatNamed(const std::string& name) {
    if (name == "csv") {
        return Format::CSV;
    }
    if (name == "json") {
        return Format::JSON;
    }
    if (name == "jsonl") {
        return Format::JSON_LINES;
    }
    if (name == "sqlite") {
        return Format::SQLITE;
    }
    return std::nullopt;
}

// The names of a comma-separated list; an empty name is kept, for the
// caller to refuse by name.
std::vector<std::string> splitNames(const std::string& list) {
    std::vector<std::string> names;
    std::string::size_type from = 0;
    for (;;) {
        const std::string::size_type comma = list.find(',', from);
        names.push_back(list.substr(from, comma - from));
        if (comma == std::string::npos) {
            return names;
        }
        from = comma + 1;
    }
}

ParsedCommandLine wrong(std::string what) {
    ParsedCommandLine parsed;
    parsed.action = ParsedCommandLine::WRONG;
    parsed.wrong = std::move(what);
    return parsed;
}

} // namespace

ParsedCommandLine parseExportCommandLine(int argc, char** argv) {
    ParsedCommandLine parsed;
    Options& options = parsed.options;
    opterr = 0; // the messages are ours
    optind = 1;
    for (;;) {
        // A leading ':' makes a missing value ':' and anything unknown '?'.
        const int code = getopt_long(argc, argv, ":o:", LONG_OPTIONS, nullptr);
        if (code == -1) {
            break;
        }
        switch (code) {
        case OPT_FORMAT:
            if (const std::optional<Format> format = formatNamed(optarg)) {
                options.format = *format;
            } else {
                return wrong("unknown format '" + std::string(optarg) +
                             "' (csv, json, jsonl or sqlite)");
            }
            break;
        case 'o':
            options.output = optarg;
            break;
        case OPT_FIELDS:
            options.fields = splitNames(optarg);
            break;
        case OPT_FIND:
            options.find = optarg;
            break;
        case OPT_DELETED:
            options.deleted = true;
            break;
        case OPT_KEEP_BLANKS:
            options.keepBlanks = true;
            break;
        case OPT_TRUST_INDEX:
            options.trustIndex = true;
            break;
        case OPT_HELP:
            parsed.action = ParsedCommandLine::HELP;
            return parsed;
        case OPT_VERSION:
            parsed.action = ParsedCommandLine::VERSION;
            return parsed;
        case ':':
            return wrong("option '" + std::string(argv[optind - 1]) + "' needs a value");
        default:
            // A short option is told by its letter; a long one by the word
            // getopt_long has just moved past.
            if (optopt > 0 && optopt < 256) {
                return wrong("unknown option '-" + std::string(1, static_cast<char>(optopt)) + "'");
            }
            return wrong("unknown option '" + std::string(argv[optind - 1]) + "'");
        }
    }
    const int names = argc - optind;
    if (names < 1) {
        return wrong("no DATABASE given");
    }
    if (names > 2) {
        return wrong("too many names: '" + std::string(argv[optind + 2]) + "'");
    }
    options.database = argv[optind];
    if (names == 2) {
        options.index = argv[optind + 1];
    }
    if (options.format == Format::SQLITE && !options.output) {
        return wrong("--format sqlite makes a file: name it with -o FILE.sqlite");
    }
    if (options.format != Format::SQLITE && options.output) {
        return wrong("-o is for --format sqlite; the other formats go to standard output");
    }
    return parsed;
}

const char* exportHelpText() {
    return "Usage: j6db export [OPTION]... DATABASE [INDEX]\n"
           "Write every record of a dBASE II database to standard output as CSV or JSON, or\n"
           "into a new SQLite file, in key order through the index INDEX when it is given,\n"
           "in file order otherwise.\n"
           "DATABASE and INDEX may be named without .DBF and .NDX, in any letter case.\n"
           "\n"
           "  --format FORMAT   csv: a header row of field names, then a line a record\n"
           "                    (the default); json: one array of objects; jsonl: one\n"
           "                    object a line; sqlite: a database file (needs -o)\n"
           "  -o, --output FILE the SQLite file to make (replaced only whole)\n"
           "  --fields A,B,...  export these fields only, in this order\n"
           "  --find TEXT       export the records whose key begins with TEXT, in key\n"
           "                    order (needs INDEX)\n"
           "  --deleted         export deleted records too, marked in a _deleted column\n"
           "  --keep-blanks     keep the trailing blanks of character fields\n"
           "  --trust-index     exit 0 even when keys of the index do not match their\n"
           "                    records (a stale index is told on standard error)\n"
           "  --help            show this help and exit\n"
           "  --version         show the version and exit\n"
           "\n"
           "Texts are converted from code page 437 to UTF-8. The files are only read.\n"
           "\n"
           "Exit status: 0 when every record was written; 1 when a file cannot be read\n"
           "or is damaged, the index is stale (without --trust-index), or the output\n"
           "cannot be written; 2 for a wrong command line.\n";
}

} // namespace j6db
