// j6db import: a new dBASE II data file from CSV or JSON rows, written only
// when every value has been taken, through the safe replace.
#include "common/file_replace.h"
#include "dbase/data_check.h"
#include "dbase/db_file.h"
#include "dbase/index_from_data.h"
#include "dbase/key_expression.h"
#include "j6db/database_pair.h"
#include "j6db/field_list.h"
#include "j6db/import_options.h"
#include "j6db/record_builder.h"
#include "j6db/verb_report.h"
#include "j6db/verbs.h"
#include "j6db/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace j6db {

namespace {

// Runs the import from the parsed command line to the finished files. runImport answers help,
// version and a wrong line itself and gives the rest to importRows, which settles format, date,
// fields and target name, reads the input whole and lets readRows feed a RecordBuilder. The data
// file image is made in memory from the builder's records, the index images from that image, and
// only when all of them exist does replaceFileContents write them. Failures travel as a Failure
// with exit status and message, or are printed directly where several lines are needed.
int fail(const Failure& failure) {
    return reportFailure("import", failure);
}

// EXIT_USAGE is for a fault of the command line itself; refused values and files that cannot be
// read or written carry EXIT_DAMAGED.
Failure usage(std::string message) {
    return Failure{EXIT_USAGE, std::move(message)};
}

// end must be given in lower case, since only the letters of name are folded. For ROWS.CSV and
// .csv the comparison starts at index 8 - 4 = 4.
bool endsWithIgnoringCase(const std::string& name, std::string_view end) {
    if (name.size() < end.size()) {
        return false;
    }
    for (std::size_t i = 0; i < end.size(); ++i) {
        char c = name[name.size() - end.size() + i];
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (c != end[i]) {
            return false;
        }
    }
    return true;
}

std::optional<InputFormat> formatOf(const ImportOptions& options) {
    // An explicit --format wins over the extension. The tests below may stand in any order, as a
    // name ending in .jsonl does not end in .json.
    if (options.format) {
        return options.format;
    }
    if (endsWithIgnoringCase(options.input, ".csv")) {
        return InputFormat::CSV;
    }
    if (endsWithIgnoringCase(options.input, ".jsonl")) {
        return InputFormat::JSON_LINES;
    }
    if (endsWithIgnoringCase(options.input, ".json")) {
        return InputFormat::JSON;
    }
    return std::nullopt;
}

// The header date of --date, or of today.
std::optional<dbase::HeaderDate> dateOf(const ImportOptions& options) {
    if (!options.date) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // tm_year counts from 1900 and tm_mon from 0, hence the two additions. The day is that of
        // the local time zone.
        return dbase::headerDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    }
    int year = 0, month = 0, day = 0;
    char end = 0;
    // A fourth conversion, the %c, means that text is left over after the day. The tests of
    // positions 4 and 7 refuse what sscanf would let through, such as "1987-6- 15", which has ten
    // characters and three numbers but a blank where the second hyphen belongs.
    if (options.date->size() != 10 ||
        std::sscanf(options.date->c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &end) != 3 ||
        (*options.date)[4] != '-' || (*options.date)[7] != '-') {
        return std::nullopt;
    }
    static constexpr int DAYS[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The order matters: month is known to be 1 to 12 before it indexes DAYS. February passes with
    // 29 there and is then tested for a leap year, so 1900-02-29 is refused and 2000-02-29 taken.
    if (year < 1900 || year > 2155 || month < 1 || month > 12 || day < 1 || day > DAYS[month - 1] ||
        (month == 2 && day == 29 && !leap)) {
        return std::nullopt;
    }
    return dbase::headerDate(year, month, day);
}

// The file a new data file or index goes to: the name as given, with the
// extension when it has none; an existing file of that name in any letter
// case.
std::string targetName(const std::string& given, const char* extension) {
    // The dot is looked for only after the last slash, so out.d/new still gets its extension and
    // becomes out.d/new.DBF.
    const std::size_t slash = given.rfind('/');
    const std::string base = slash == std::string::npos ? given : given.substr(slash + 1);
    const std::string name = base.find('.') == std::string::npos ? given + extension : given;
    // The spelling on disk wins, so that new.DBF replaces a present new.dbf instead of standing
    // beside it.
    const std::string existing = dbase::existingFileName(name.c_str()).value_or("");
    return existing.empty() ? name : existing;
}

std::optional<Failure> readWhole(const std::string& path, std::string& text) {
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        return Failure{EXIT_DAMAGED, path + ": cannot open it: " + std::strerror(errno)};
    }
    struct stat status {};
    // Opening a directory for reading succeeds, so it has to be turned away here.
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(fd);
        return Failure{EXIT_DAMAGED, path + ": cannot read it: " + std::strerror(EISDIR)};
    }
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            // errno is saved first, because close may overwrite it before the message is made.
            const int error = errno;
            ::close(fd);
            return Failure{EXIT_DAMAGED, path + ": cannot read it: " + std::strerror(error)};
        }
        if (got == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return std::nullopt;
}

// The fields of --like's data file.
std::variant<std::vector<dbase::NewField>, Failure> fieldsLike(const std::string& like) {
    Database database;
    if (std::optional<Failure> refused = database.open(like, std::nullopt)) {
        return *refused;
    }
    const dbase::DatabaseControl* db = database.control();
    std::vector<dbase::NewField> fields;
    for (std::size_t i = 0; i < db->m_field_count; ++i) {
        const dbase::FieldEntry& entry = db->m_fields[i];
        // Decimals are carried over only for N fields; other types get 0, whatever the old header
        // holds in that place.
        fields.push_back({entry.m_name, entry.m_type, entry.m_length,
                          entry.m_type == 'N' ? entry.m_decimals : std::uint8_t{0}});
    }
    if (std::string fault = structureFault(fields); !fault.empty()) {
        return Failure{EXIT_DAMAGED,
                       database.dataName() + ": its structure cannot be copied: " + fault};
    }
    return fields;
}

// The bytes of an index on expressionText over the data file image, built
// in bulk as j6db index builds it.
std::variant<std::vector<std::uint8_t>, Failure> indexOf(const std::vector<std::uint8_t>& image,
                                                         const std::string& expressionText,
                                                         const std::string& indexName) {
    if (expressionText.size() > 100) {
        return Failure{EXIT_DAMAGED, indexName + ": the expression is longer than the 100 "
                                                 "characters an index holds"};
    }
    // The header is used without a test, so image must be a well-formed data file; importRows
    // passes the one newDataFile has just built.
    const dbase::DataCheck dataCheck = dbase::checkDataFile(image);
    const dbase::DbfHeader& header = *dataCheck.header;
    std::variant<dbase::KeyExpression, std::string> parsed =
        dbase::KeyExpression::parse(expressionText, header);
    if (const std::string* why = std::get_if<std::string>(&parsed)) {
        return Failure{EXIT_DAMAGED, indexName + ": expression not understood: " + expressionText +
                                         " (" + *why + ")"};
    }
    const dbase::KeyExpression& expression = std::get<dbase::KeyExpression>(parsed);
    const std::optional<std::uint8_t> keyType = dbase::indexKeyType(expression);
    if (!keyType) {
        return Failure{EXIT_DAMAGED, indexName + ": expression not understood: " + expressionText +
                                         " (the key width of this sum is not known)"};
    }
    std::variant<std::vector<std::uint8_t>, dbase::IndexRefusal> built =
        dbase::indexFromData(expression, expressionText, *keyType, image, dataCheck);
    // Record 0 in the refusal means that no single record is named, and the message then leaves
    // that part out.
    if (const dbase::IndexRefusal* refusal = std::get_if<dbase::IndexRefusal>(&built)) {
        return Failure{EXIT_DAMAGED,
                       indexName + ": " +
                           (refusal->record
                                ? "record " + std::to_string(refusal->record) + ": no key: "
                                : std::string()) +
                           refusal->why};
    }
    return std::get<std::vector<std::uint8_t>>(std::move(built));
}

std::string shownFault(const std::string& input, const InputFault& fault) {
    std::string shown = input + ": line " + std::to_string(fault.line);
    if (!fault.column.empty()) {
        shown += ", field " + fault.column;
    }
    return shown + ": " + fault.message;
}

int importRows(const ImportOptions& options) {
    const std::optional<InputFormat> format = formatOf(options);
    if (!format) {
        return fail(usage("cannot tell the format of '" + options.input +
                          "' by its extension (.csv, .json, .jsonl): give --format"));
    }
    const std::optional<dbase::HeaderDate> date = dateOf(options);
    if (!date) {
        return fail(
            usage("--date: '" + *options.date + "' is not a date YYYY-MM-DD from 1900 to 2155"));
    }
    std::vector<dbase::NewField> fields;
    if (options.fields) {
        auto parsed = parseFieldList(*options.fields);
        if (const std::string* wrong = std::get_if<std::string>(&parsed)) {
            return fail(usage(*wrong));
        }
        fields = std::get<std::vector<dbase::NewField>>(std::move(parsed));
    }
    const std::string target = targetName(options.output, ".DBF");
    // The target gets replaced, so one that is also the source of the rows or of the structure
    // would be lost. The name from --like is completed and looked up first, so that it is compared
    // as the file it stands for.
    if (sameFile(target, options.input) ||
        (options.like &&
         sameFile(
             target,
             dbase::existingFileName(withExtension(*options.like, ".DBF").c_str()).value_or("")))) {
        return fail(usage(target + " is an input of the import; it is not written over"));
    }
    if (options.like) {
        auto copied = fieldsLike(*options.like);
        if (const Failure* refused = std::get_if<Failure>(&copied)) {
            return fail(*refused);
        }
        fields = std::get<std::vector<dbase::NewField>>(std::move(copied));
    }

    std::string text;
    if (std::optional<Failure> refused = readWhole(options.input, text)) {
        return fail(*refused);
    }
    RecordBuilder builder(fields, options.truncate);
    const std::optional<InputFault> stopped = readRows(*format, text, builder);
    // Two kinds of fault meet here: stopped is a fault of the text or of a column that ended the
    // reading, while faults() holds the values refused along the way. The latter come from before
    // the stop and are printed first.
    if (stopped || !builder.faults().empty()) {
        for (const InputFault& fault : builder.faults()) {
            std::fprintf(stderr, "j6db: %s\n", shownFault(options.input, fault).c_str());
        }
        if (stopped) {
            // The limit is mentioned only when the builder ended the reading because of it; a
            // fault in the text already says why it ended.
            std::fprintf(stderr, "j6db: %s\n", shownFault(options.input, *stopped).c_str());
        } else if (builder.stoppedEarly() &&
                   builder.faults().size() >= RecordBuilder::MOST_FAULTS) {
            std::fprintf(stderr, "j6db: %s: read no further after %zu refused values\n",
                         options.input.c_str(), builder.faults().size());
        }
        std::fprintf(stderr, "j6db: nothing was written\n");
        return EXIT_DAMAGED;
    }
    // The indexes are built before anything is written, so that a key that
    // cannot be made leaves no file behind.
    const std::vector<std::uint8_t> image =
        dbase::newDataFile(fields, *date, builder.recordCount(), builder.records());
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> indexes;
    if (!options.indexes.empty()) {
        for (const IndexRequest& request : options.indexes) {
            const std::string name = targetName(request.name, ".NDX");
            // The names are also compared as text, because a new target does not exist yet and
            // leaves no file to compare.
            if (name == target || sameFile(name, target) || sameFile(name, options.input)) {
                return fail(usage(name + " is an input or the data file of the import; it is "
                                         "not written over"));
            }
            std::variant<std::vector<std::uint8_t>, Failure> built =
                indexOf(image, request.expression, name);
            if (const Failure* refused = std::get_if<Failure>(&built)) {
                std::fprintf(stderr, "j6db: %s\nj6db: nothing was written\n",
                             refused->message.c_str());
                return EXIT_DAMAGED;
            }
            indexes.emplace_back(name, std::get<std::vector<std::uint8_t>>(std::move(built)));
        }
    }
    // The data file goes first and the indexes follow in the order given, so no index is put in
    // place when its data file could not be written.
    const j6::SaveResult saved = j6::replaceFileContents(target, image, j6::systemFileCalls());
    if (!saved.ok()) {
        return fail(Failure{EXIT_DAMAGED, target + ": cannot write it: " + saved.error()});
    }
    for (const auto& [name, bytes] : indexes) {
        const j6::SaveResult written = j6::replaceFileContents(name, bytes, j6::systemFileCalls());
        if (!written.ok()) {
            return fail(Failure{EXIT_DAMAGED, name + ": cannot write it: " + written.error()});
        }
    }
    // Cut texts are a notice and not a failure: the exit status stays EXIT_DONE.
    if (builder.truncatedTexts() > 0) {
        std::fprintf(stderr, "j6db: %s: %zu %s cut to the width of %s field\n",
                     options.input.c_str(), builder.truncatedTexts(),
                     builder.truncatedTexts() == 1 ? "text was" : "texts were",
                     builder.truncatedTexts() == 1 ? "its" : "their");
    }
    return EXIT_DONE;
}

} // namespace

int runImport(int argc, char** argv) {
    const ParsedImportLine parsed = parseImportCommandLine(argc, argv);
    // Help, version and a wrong line return from inside the switch; only RUN breaks out and
    // reaches importRows.
    switch (parsed.action) {
    case ParsedImportLine::HELP:
        return printText(importHelpText());
    case ParsedImportLine::VERSION:
        return printText(versionText());
    case ParsedImportLine::WRONG:
        return fail(usage(parsed.wrong));
    case ParsedImportLine::RUN:
        break;
    }
    return importRows(parsed.options);
}

} // namespace j6db
