#include "dbase/held_key.h"

#include "dbase/index_header.h"
#include "dbase/node_buffer.h"
#include "dbase/numeric_key.h"

#include <algorithm>
#include <cstring>

namespace dbase {

HeldKey ndxCurrentKey(const DatabaseControl* db) {
    HeldKey held;
    const KeyEntry* current = db->m_index_hdr->m_current;
    if (current == nullptr || current->m_key == nullptr) {
        return held;
    }
    if (db->m_index_hdr->m_key_numeric != 0) {
        std::memcpy(&held.value, current->m_key,
                    std::min<std::size_t>(sizeof held.value, current->keyBytes));
    } else {
        const auto* text = reinterpret_cast<const char*>(current->m_key);
        held.text.assign(text, strnlen(text, current->keyBytes));
    }
    return held;
}

bool heldKeyEquals(const DatabaseControl* db, const HeldKey& held,
                   std::span<const std::uint8_t> computed) {
    if (db->m_index_hdr->m_key_numeric != 0) {
        double value = 0;
        numeric_key_decode(value, computed);
        return value == held.value;
    }
    // computed blank-padded or cut to the key size, up to a zero byte.
    const std::size_t keyBytes = db->m_index_hdr->m_key_size - 2u;
    std::size_t i = 0;
    for (; i < keyBytes; ++i) {
        const std::uint8_t byte = i < computed.size() ? computed[i] : ' ';
        if (byte == 0) {
            break;
        }
        if (i >= held.text.size() || static_cast<std::uint8_t>(held.text[i]) != byte) {
            return false;
        }
    }
    return i == held.text.size();
}

} // namespace dbase
