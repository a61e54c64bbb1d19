#include "dbase/held_key.h"

#include "dbase/index_header.h"
#include "dbase/node_buffer.h"
#include "dbase/numeric_key.h"

#include <algorithm>
#include <cstring>

namespace dbase {

namespace {

std::size_t textKeyBytes(const DatabaseControl* db) {
    const std::size_t keySize = db->m_index_hdr->m_key_size;
    return keySize >= 2 ? keySize - 2 : 0;
}

// held: the key's text, up to its first zero byte; computed blank-padded or
// cut to held's size, up to its first zero byte.
bool textKeyEquals(std::span<const std::uint8_t> held, std::span<const std::uint8_t> computed) {
    const std::size_t size = held.size();
    if (computed.size() >= size && std::memcmp(held.data(), computed.data(), size) == 0) {
        return true; // the usual case: the same bytes, whatever zero bytes they hold
    }
    for (std::size_t k = 0; k < size; ++k) {
        const std::uint8_t byte = k < computed.size() ? computed[k] : ' ';
        if (byte == 0) {
            return held[k] == 0;
        }
        if (held[k] != byte) {
            return false;
        }
    }
    return true;
}

} // namespace

bool storedKeyEquals(const DatabaseControl* db, std::span<const std::uint8_t> stored,
                     std::span<const std::uint8_t> computed) {
    if (db->m_index_hdr->m_key_numeric != 0) {
        double held = 0;
        numeric_key_decode(held, stored);
        double value = 0;
        numeric_key_decode(value, computed);
        return value == held;
    }
    return textKeyEquals(stored.first(std::min(stored.size(), textKeyBytes(db))), computed);
}

HeldKeys::HeldKeys(const DatabaseControl* db)
    : db_(db), numeric_(db->m_index_hdr->m_key_numeric != 0),
      slot_(numeric_ ? sizeof(double) : std::max<std::size_t>(textKeyBytes(db), 1)) {}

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
    return textKeyEquals({held, textKeyBytes(db_)}, computed);
}

} // namespace dbase
