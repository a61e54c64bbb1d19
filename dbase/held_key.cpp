#include "dbase/held_key.h"

#include "dbase/index_header.h"
#include "dbase/node_buffer.h"
#include "dbase/numeric_key.h"

#include <algorithm>
#include <cstring>

namespace dbase {

HeldKeys::HeldKeys(const DatabaseControl* db)
    : db_(db), numeric_(db->m_index_hdr->m_key_numeric != 0),
      slot_(numeric_ ? sizeof(double) : std::max<std::size_t>(db->m_index_hdr->m_key_size, 1)) {}

void HeldKeys::takeCurrent() {
    const std::size_t at = bytes_.size();
    bytes_.resize(at + slot_, 0);
    const KeyEntry* current = db_->m_index_hdr->m_current;
    if (current == nullptr || current->m_key == nullptr) {
        return;
    }
    // A numeric key is held as a double; a shorter one keeps the rest zero.
    // Text is copied whole: comparisons stop at its first zero byte.
    std::memcpy(bytes_.data() + at, current->m_key,
                std::min<std::size_t>(slot_, current->keyBytes));
}

bool HeldKeys::equals(std::size_t i, std::span<const std::uint8_t> computed) const {
    const std::uint8_t* held = bytes_.data() + i * slot_;
    if (numeric_) {
        double heldValue = 0;
        std::memcpy(&heldValue, held, sizeof heldValue);
        double value = 0;
        numeric_key_decode(value, computed);
        return value == heldValue;
    }
    // computed blank-padded or cut to the key size (L less the two bytes
    // writers leave), each up to a zero byte.
    const std::size_t keyBytes = slot_ >= 2 ? slot_ - 2 : 0;
    const bool ended = keyBytes == slot_ || held[keyBytes] == 0;
    if (computed.size() >= keyBytes && std::memchr(computed.data(), 0, keyBytes) == nullptr) {
        return ended && std::memcmp(held, computed.data(), keyBytes) == 0; // the usual case
    }
    std::size_t k = 0;
    for (; k < keyBytes; ++k) {
        const std::uint8_t byte = k < computed.size() ? computed[k] : ' ';
        if (byte == 0) {
            break;
        }
        if (held[k] != byte) {
            return false;
        }
    }
    return k == slot_ || held[k] == 0;
}

} // namespace dbase
