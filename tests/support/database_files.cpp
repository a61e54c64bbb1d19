#include "tests/support/database_files.h"

#include "tests/support/temp_dir.h"

namespace test_support {

std::vector<NdxEntry> ndxEntriesOn(const DbfSpec& plan, std::size_t field, std::uint8_t keySize) {
    std::vector<NdxEntry> entries;
    for (std::size_t i = 0; i < plan.records.size(); ++i) {
        entries.push_back({plan.records[i].at(field), 0.0, static_cast<std::uint16_t>(i + 1), {}});
    }
    ndxSort(entries, keySize, false);
    return entries;
}

bool writeIndexedDatabase(const DbfSpec& plan, const std::string& dataPath,
                          const std::string& indexPath, NdxSpec shape, std::size_t field) {
    shape.keySize = static_cast<std::uint8_t>(plan.fields.at(field).width + 2);
    shape.expression = plan.fields.at(field).name;
    const std::vector<NdxEntry> entries = ndxEntriesOn(plan, field, shape.keySize);
    return writeFile(dataPath, dbfImage(plan)) &&
           writeFile(indexPath, ndxBuild(shape, entries).bytes);
}

} // namespace test_support
