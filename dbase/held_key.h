// The key of the open index's current entry as the library holds it, and its
// comparison with a key computed from a record (key_expression.h), for a
// reader that checks the index it steps through against the data.
#pragma once

#include "dbase/database.h"

#include <cstdint>
#include <span>
#include <string>

namespace dbase {

struct HeldKey {
    double value = 0; // numeric index
    std::string text; // character index: the key up to its terminator
};

// The current entry's key; an empty one when there is no current entry.
HeldKey ndxCurrentKey(const DatabaseControl* db);

// Whether computed (the bytes KeyExpression gives: text, or packed decimal)
// equals held: numbers by value; text fitted to the index's key size as
// writers fit keys (blank-padded or cut) and compared up to a zero byte.
bool heldKeyEquals(const DatabaseControl* db, const HeldKey& held,
                   std::span<const std::uint8_t> computed);

} // namespace dbase
