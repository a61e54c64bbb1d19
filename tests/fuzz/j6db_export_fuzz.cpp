// Any data and index file content through the whole of j6db export, in every
// format and with every option, its keys compared with their records: an
// export, a refusal with a message, or the fatal report of the library, never
// a fault.
//
// Input as for the dbase target (the data file's length as a word, the data
// file, the index, an 8-byte text); the text's first byte picks the options
// and the rest is the text to find.
#include "database_input.h"
#include "j6db/database_pair.h"
#include "j6db/export_plan.h"
#include "j6db/export_walk.h"
#include "j6db/header_info.h"
#include "j6db/key_check.h"
#include "j6db/record_writer.h"

#include <fcntl.h>
#include <optional>
#include <string>

namespace {

struct FatalReport {};

void throwReport(const char*) {
    throw FatalReport{};
}

int nowhere() {
    static const int fd = ::open("/dev/null", O_WRONLY);
    return fd;
}

std::FILE* quiet() {
    static std::FILE* const stream = std::fopen("/dev/null", "w");
    return stream;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz_test::writeDatabaseFiles(data, size);
    const std::uint8_t choice = text.empty() ? 0 : static_cast<std::uint8_t>(text[0]);

    j6db::Options options;
    options.format = static_cast<j6db::Format>(choice % 3);
    options.deleted = choice & 0x04;
    options.keepBlanks = choice & 0x08;
    const bool info = (choice & 0x30) == 0x30;
    if (!(choice & 0x40)) {
        options.index = "F";
    }
    if (choice & 0x80) {
        const std::string rest = text.substr(1);
        options.find = rest.substr(0, rest.find('\0'));
    }
    options.database = "F";

    dbase::setFatalHook(throwReport);
    const std::size_t budget = dbase::memoryBudget();
    const std::size_t freeBefore = dbase::free_memory();
    try {
        j6db::Database database;
        j6db::Output out(nowhere());
        if (!database.open(options.database, options.index)) {
            if (info) {
                j6db::writeInfo(database, out);
            } else {
                auto plan = j6db::planExport(options, database);
                if (const auto* settled = std::get_if<j6db::ExportPlan>(&plan)) {
                    const auto writer = j6db::makeWriter(options.format, out);
                    std::optional<j6db::KeyCheck> keys;
                    if (database.hasIndex()) {
                        keys.emplace(database);
                    }
                    j6db::exportRecords(database, *settled, *writer, out, quiet(),
                                        keys ? &*keys : nullptr);
                }
            }
        }
    } catch (const FatalReport&) {
        // The program would end here; give the budget back what the report
        // left allocated, so later inputs start alike.
        dbase::setMemoryBudget(budget + (freeBefore - dbase::free_memory()));
    }
    return 0;
}
