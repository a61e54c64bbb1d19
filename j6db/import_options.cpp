// Reading the command line of j6db import with getopt_long.
#include "j6db/import_options.h"

#include <getopt.h>

namespace j6db {

namespace {

enum LongOnly : int {
    OPT_FORMAT = 256,
    OPT_FIELDS,
    OPT_LIKE,
    OPT_TRUNCATE,
    OPT_DATE,
    OPT_INDEX,
    OPT_ON,
    OPT_HELP,
    OPT_VERSION,
};

const option LONG_OPTIONS[] = {
    {"output", required_argument, nullptr, 'o'},
    {"format", required_argument, nullptr, OPT_FORMAT},
    {"fields", required_argument, nullptr, OPT_FIELDS},
    {"like", required_argument, nullptr, OPT_LIKE},
    {"truncate", no_argument, nullptr, OPT_TRUNCATE},
    {"date", required_argument, nullptr, OPT_DATE},
    {"index", required_argument, nullptr, OPT_INDEX},
    {"on", required_argument, nullptr, OPT_ON},
    {"help", no_argument, nullptr, OPT_HELP},
    {"version", no_argument, nullptr, OPT_VERSION},
    {nullptr, 0, nullptr, 0},
};

ParsedImportLine wrong(std::string what) {
    ParsedImportLine parsed;
    parsed.action = ParsedImportLine::WRONG;
    parsed.wrong = std::move(what);
    return parsed;
}

std::optional<InputFormat> formatNamed(const std::string& name) {
    if (name == "csv") {
        return InputFormat::CSV;
    }
    if (name == "json") {
        return InputFormat::JSON;
    }
    if (name == "jsonl") {
        return InputFormat::JSON_LINES;
    }
    return std::nullopt;
}

} // namespace

ParsedImportLine parseImportCommandLine(int argc, char** argv) {
    ParsedImportLine parsed;
    ImportOptions& options = parsed.options;
    bool onExpected = false;
    opterr = 0;
    optind = 1;
    for (;;) {
        const int code = getopt_long(argc, argv, ":o:", LONG_OPTIONS, nullptr);
        if (code == -1) {
            break;
        }
        if (onExpected && code != OPT_ON) {
            return wrong("--index " + options.indexes.back().name +
                         " needs --on EXPRESSION right after it");
        }
        switch (code) {
        case 'o':
            options.output = optarg;
            break;
        case OPT_FORMAT:
            options.format = formatNamed(optarg);
            if (!options.format) {
                return wrong("unknown format '" + std::string(optarg) + "' (csv, json or jsonl)");
            }
            break;
        case OPT_FIELDS:
            options.fields = optarg;
            break;
        case OPT_LIKE:
            options.like = optarg;
            break;
        case OPT_TRUNCATE:
            options.truncate = true;
            break;
        case OPT_DATE:
            options.date = optarg;
            break;
        case OPT_INDEX:
            options.indexes.push_back({optarg, ""});
            onExpected = true;
            break;
        case OPT_ON:
            if (!onExpected) {
                return wrong("--on gives the expression of an --index, and follows it");
            }
            options.indexes.back().expression = optarg;
            onExpected = false;
            break;
        case OPT_HELP:
            parsed.action = ParsedImportLine::HELP;
            return parsed;
        case OPT_VERSION:
            parsed.action = ParsedImportLine::VERSION;
            return parsed;
        case ':':
            return wrong("option '" + std::string(argv[optind - 1]) + "' needs a value");
        default:
            if (optopt > 0 && optopt < 256) {
                return wrong("unknown option '-" + std::string(1, static_cast<char>(optopt)) + "'");
            }
            return wrong("unknown option '" + std::string(argv[optind - 1]) + "'");
        }
    }
    if (onExpected) {
        return wrong("--index " + options.indexes.back().name +
                     " needs --on EXPRESSION right after it");
    }
    const int names = argc - optind;
    if (names < 1) {
        return wrong("no INPUT given");
    }
    if (names > 1) {
        return wrong("too many names: '" + std::string(argv[optind + 1]) + "'");
    }
    options.input = argv[optind];
    if (options.output.empty()) {
        return wrong("no DATABASE given: -o DATABASE names the file to make");
    }
    if (options.fields && options.like) {
        return wrong("--fields and --like cannot be combined: give the structure one way");
    }
    if (!options.fields && !options.like) {
        return wrong("the structure is needed: --fields NAME:C:20,... or --like EXISTING.DBF");
    }
    return parsed;
}

const char* importHelpText() {
    return "Usage: j6db import INPUT -o DATABASE [OPTION]...\n"
           "Make a new dBASE II data file DATABASE from the rows of INPUT: CSV with a header\n"
           "row of field names (as j6db export writes it), a JSON array of objects, or JSON\n"
           "lines. DATABASE gets .DBF when it has no extension; it is replaced only whole.\n"
           "\n"
           "  -o, --output DATABASE  the data file to make\n"
           "  --format FORMAT        csv, json or jsonl (default: told by the extension of\n"
           "                         INPUT: .csv, .json, .jsonl)\n"
           "  --fields SPEC          the fields: NAME:C:WIDTH, NAME:N:WIDTH[:DECIMALS] or\n"
           "                         NAME:L, separated by commas\n"
           "  --like EXISTING        the fields of another data file\n"
           "  --truncate             cut texts longer than their field instead of refusing\n"
           "  --date YYYY-MM-DD      the date of the last update in the header (default:\n"
           "                         today)\n"
           "  --index NAME --on EXPRESSION\n"
           "                         also build the index NAME on EXPRESSION\n"
           "  --help                 show this help and exit\n"
           "  --version              show the version and exit\n"
           "\n"
           "Columns match fields by name, in any letter case; a _deleted column sets the\n"
           "deletion mark. Values are checked, not bent: a value that does not fit its\n"
           "field is refused with its line and field, and nothing is written.\n"
           "\n"
           "Exit status: 0 when the file was written; 1 when a value or a file is refused\n"
           "or cannot be read or written; 2 for a wrong command line.\n";
}

} // namespace j6db
