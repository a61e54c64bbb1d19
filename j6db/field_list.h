// The structure of a new data file: read from --fields
// ("NAME:C:20,PRICE:N:8:2,INSTOCK:L", each item read from the right, since
// a name may hold ':'), or checked when copied from another file (--like).
#pragma once

#include "dbase/data_file_writer.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace j6db {

// The fields of the list, names upper-cased, or why the list is refused.
std::variant<std::vector<dbase::NewField>, std::string> parseFieldList(std::string_view list);

// Why fields cannot make a dBASE II data file, or "" when they can: 1 to 32
// fields; names of a letter followed by letters, digits and ':', at most 10,
// none twice; C 1-254 wide; N 1-63 wide with fewer decimals than the width
// less one; records of at most 1,000 bytes.
std::string structureFault(const std::vector<dbase::NewField>& fields);

// "C 20", "N 8,2", "L": a field's type as messages show it.
std::string shownType(const dbase::NewField& field);

} // namespace j6db
