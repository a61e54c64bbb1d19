// j6db check DATABASE [INDEX]... [--json]: reads the files and says what is
// wrong with them, changing nothing. Exit 0 sound, 1 findings, 2 a wrong
// command line or a file that cannot be read.
#include "common/cp437.h"
#include "common/option_scan.h"
#include "dbase/dbase.h"
#include "j6db/database_pair.h"
#include "j6db/failure.h"
#include "j6db/verb_report.h"
#include "j6db/verbs.h"
#include "j6db/whole_file.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <string>
#include <vector>

namespace j6db {

namespace {

// Reads the data file whole, then each index file in the order named, and hands their bytes to the
// dbase checkers. The results are gathered as one CheckedFile for each file and printed together
// by report at the end. The data file is checked first because its result is passed on to the
// check of each index. A file that cannot be read ends the run with its own failure before any
// report is printed, so findings gathered by then are not shown.
constexpr char USAGE[] =
    "Usage: j6db check DATABASE [INDEX]... [--json]\n"
    "Checks a dBASE II data file and its indexes, and changes nothing: the header\n"
    "against the file, each index's tree, and each index against the data (every\n"
    "record once, each key what its record gives). One line a finding, with the\n"
    "record or node it is about; notes tell what dBASE II does not write but\n"
    "dbaux reads correctly, or what could not be compared.\n"
    "  --json   the findings as one JSON object\n"
    "Exit status: 0 sound, 1 findings, 2 a wrong command line or an unreadable file.\n";

// One file's part of the report: summary is for the text form, facts for the JSON form, and
// findings serve both. The data file is the first element of the list and the indexes follow in
// command line order.
struct CheckedFile {
    std::string name;
    std::vector<dbase::CheckFinding> findings;
    std::string summary;
    nlohmann::json facts;
};

// A record or node of 0 means the finding is about none, and that part is left out. A note about
// record 7 of STOCK.DBF reads "STOCK.DBF: note: record 7: " and then the message, with its bytes
// as the checker gave them.
std::string findingLine(const std::string& file, const dbase::CheckFinding& finding) {
    std::string line = file + ": ";
    if (finding.severity == dbase::CheckFinding::NOTE) {
        line += "note: ";
    }
    if (finding.record != 0) {
        line += "record " + std::to_string(finding.record) + ": ";
    }
    if (finding.node != 0) {
        line += "node " + std::to_string(finding.node) + ": ";
    }
    return line + finding.message;
}

// The keys "record" and "node" are there only when they are not 0, so whoever reads the JSON must
// take them as optional.
nlohmann::json findingJson(const std::string& file, const dbase::CheckFinding& finding) {
    nlohmann::json out = {
        {"file", file},
        {"severity", finding.severity == dbase::CheckFinding::NOTE ? "note" : "finding"},
        {"kind", finding.kind},
        // A message quotes stored bytes, which are code page 437, and a
        // JSON text must be UTF-8.
        {"message", cp437::toUtf8(finding.message, cp437::Controls::AS_CONTROLS)}};
    if (finding.record != 0) {
        out["record"] = finding.record;
    }
    if (finding.node != 0) {
        out["node"] = finding.node;
    }
    return out;
}

// Both words are passed whole: 1 gives "1 record", while 0 and 2 give "0 records" and "2 records".
std::string plural(std::uint32_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The faults are counted before any text is built, since the JSON form puts the verdict first and
// the text form puts it last.
int report(const std::vector<CheckedFile>& files, bool json) {
    std::size_t faults = 0;
    for (const CheckedFile& file : files) {
        for (const dbase::CheckFinding& finding : file.findings) {
            // Notes add nothing, so files with notes alone are still sound.
            faults += finding.severity == dbase::CheckFinding::FAULT ? 1 : 0;
        }
    }
    std::string text;
    if (json) {
        nlohmann::json out = {{"sound", faults == 0},
                              {"files", nlohmann::json::array()},
                              {"findings", nlohmann::json::array()}};
        for (const CheckedFile& file : files) {
            // A copy, as files is const and the name has to go into the same object.
            nlohmann::json facts = file.facts;
            facts["file"] = file.name;
            out["files"].push_back(facts);
            for (const dbase::CheckFinding& finding : file.findings) {
                out["findings"].push_back(findingJson(file.name, finding));
            }
        }
        text = out.dump(2) + "\n";
    } else {
        for (const CheckedFile& file : files) {
            text += file.name + ": " + file.summary + "\n";
            for (const dbase::CheckFinding& finding : file.findings) {
                text += findingLine(file.name, finding) + "\n";
            }
        }
        // The words carry their own line break, so one fault prints "1 finding" as a complete last
        // line.
        text += faults == 0 ? std::string("sound\n")
                            : plural(static_cast<std::uint32_t>(faults), "finding\n", "findings\n");
    }
    // A failed write takes the place of the verdict: the faults found no longer decide the status.
    if (printText(text) != EXIT_DONE) {
        return reportFailure("check", Failure{EXIT_USAGE, "cannot write the report"});
    }
    return faults == 0 ? EXIT_DONE : EXIT_DAMAGED;
}

} // namespace

// argc must be at least 1, because argv[0] is skipped.
int runCheck(int argc, char** argv) {
    static constexpr cli::Option OPTIONS[] = {{"--json"}, {"--help"}};
    const std::vector<std::string> args(argv + 1, argv + argc);
    const cli::Scan scan = cli::scanOptions(args, OPTIONS, {});
    bool json = false;
    std::vector<std::string> names;
    // The words are walked before scan.error is looked at, so a --help among them is answered even
    // when the scan met an unknown option.
    for (const cli::Word& word : scan.words) {
        if (word.is("--help")) {
            return printText(USAGE);
        }
        if (word.is("--json")) {
            json = true;
        } else {
            // The first name is the database and the later ones are indexes; their order is kept.
            names.push_back(word.text);
        }
    }
    if (scan.error) {
        return reportFailure(
            "check", Failure{EXIT_USAGE, "check: unknown option '" + scan.error->word + "'"});
    }
    if (names.empty()) {
        return reportFailure("check", Failure{EXIT_USAGE, "check: no database given"});
    }

    const std::string dataName = withExtension(names[0], ".DBF");
    std::variant<WholeFile, Failure> data = readWholeFile(dataName);
    if (const Failure* failure = std::get_if<Failure>(&data)) {
        return reportFailure("", *failure);
    }
    // This only points into data, which must therefore stay alive until the last index has been
    // checked against it.
    const std::span<const std::uint8_t> dataBytes = std::get<WholeFile>(data).bytes();
    const dbase::DataCheck dataCheck = dbase::checkDataFile(dataBytes);

    std::vector<CheckedFile> files;
    // The findings are copied, not moved, because dataCheck is handed whole to each index check
    // below.
    CheckedFile dataFile{dataName, dataCheck.findings, "", nlohmann::json::object()};
    // Without a header there are no counts to show, but the run goes on: the findings are still
    // reported and the indexes still checked.
    if (dataCheck.header) {
        const dbase::DbfHeader& header = *dataCheck.header;
        dataFile.summary =
            plural(header.recordCount, "record", "records") + " (" +
            std::to_string(dataCheck.deleted) + " deleted) of " +
            std::to_string(header.recordLength) + " bytes, " +
            plural(static_cast<std::uint32_t>(header.fields.size()), "field", "fields");
        dataFile.facts = {{"records", header.recordCount},
                          {"deleted", dataCheck.deleted},
                          {"recordLength", header.recordLength},
                          {"fields", header.fields.size()}};
    } else {
        dataFile.summary = "not read";
    }
    files.push_back(std::move(dataFile));

    for (std::size_t i = 1; i < names.size(); ++i) {
        const std::string indexName = withExtension(names[i], ".NDX");
        std::variant<WholeFile, Failure> index = readWholeFile(indexName);
        if (const Failure* failure = std::get_if<Failure>(&index)) {
            return reportFailure("", *failure);
        }
        const dbase::IndexCheck indexCheck =
            dbase::checkIndexFile(std::get<WholeFile>(index).bytes(), dataBytes, dataCheck);
        CheckedFile indexFile{indexName, indexCheck.findings, "", nlohmann::json::object()};
        indexFile.summary =
            plural(indexCheck.entries, "key", "keys") + " in " +
            plural(indexCheck.nodes, "node", "nodes") + ", depth " +
            std::to_string(indexCheck.depth) +
            (indexCheck.keysCompared ? ", keys compared with the records" : ", keys not compared");
        indexFile.facts = {{"keys", indexCheck.entries},
                           {"nodes", indexCheck.nodes},
                           {"depth", indexCheck.depth},
                           {"keysCompared", indexCheck.keysCompared}};
        files.push_back(std::move(indexFile));
    }
    return report(files, json);
}

} // namespace j6db
