/*
 * Turns a plan of fields and records into a data file and index on disk, points session options at
 * the same directory, and flattens replies into strings that a test can compare whole. A test
 * passes one directory to both steps, so that dbaux runs where the files were written.
 */
#include "tests/shell_link/host_fixture.h"

#include "j6host/reply_format.h"
#include "tests/support/database_files.h"

#include <gtest/gtest.h>

namespace host_test {

using namespace test_support;

DbfSpec stockSpec() {
    DbfSpec plan;
    plan.fields = {
        {"NAME", 'C', 20, 0, 0},
        {"PRICE", 'N', 8, 2, 0},
        {"FLAG", 'L', 1, 0, 0},
        {"NOTE", 'C', 30, 0, 0},
    };
    plan.records = {
        {"A1B22C333X", "12.50", "y", "   "},
        {"A1C333", "  3.25", "f", "second"},
        {"A1B22C333", "7", "?", "third"},
        {"B", "", "T", "x"},
    };
    return plan;
}

void writeDatabase(const TempDir& dir, const DbfSpec& plan, const std::string& base,
                   const std::string& index) {
    // A failed write marks the test as failed but does not stop it, so later checks may fail too.
    EXPECT_TRUE(writeIndexedDatabase(plan, dir.file(base + ".DBF"), dir.file(index + ".NDX")));
}

j6host::SessionOptions dbauxIn(const TempDir& dir) {
    j6host::SessionOptions options;
    options.dbauxPath = DBAUX_PATH;
    options.workingDirectory = dir.path();
    return options;
}

j6host::Arg s(const std::string& text) {
    return j6host::Arg::string(text);
}

std::vector<std::string> results(const j6host::Reply& reply) {
    std::vector<std::string> out;
    for (const j6host::Result& r : reply.results) {
        // Kept when the value is absent, so the slot still has its entry.
        std::string value = "none";
        if (r.value) {
            if (const auto* t = std::get_if<std::string>(&*r.value)) {
                value = *t;
            } else if (const auto* f = std::get_if<float>(&*r.value)) {
                value = j6host::formatReal(*f);
            } else if (const auto* i = std::get_if<std::int16_t>(&*r.value)) {
                value = std::to_string(*i);
            } else {
                // std::get throws on any other alternative, so a new value type needs its own
                // branch above.
                value = std::to_string(std::get<std::int32_t>(*r.value));
            }
        }
        out.push_back(std::to_string(r.slot) + ":" + std::to_string(r.type) + ":" + value);
    }
    return out;
}

} // namespace host_test
