#include "dbaux/command_table.h"

#include <cstring>

namespace dbaux {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

void CommandTable::clear() {
    for (CommandEntry& e : entries_) {
        e = CommandEntry{};
        e.name_len = FREE_ENTRY;
    }
}

int CommandTable::register_command(const char* name, int slot, CommandHandler handler) {
    if (slot < 0 || slot >= static_cast<int>(COMMAND_SLOTS)) {
        return 1;
    }
    while (isBlank(*name)) {
        ++name;
    }
    std::size_t len = std::strlen(name);
    if (len > COMMAND_NAME_SIZE) {
        len = COMMAND_NAME_SIZE;
    }
    while (len > 0 && isBlank(name[len - 1])) {
        --len;
    }
    CommandEntry& e = entries_[static_cast<std::size_t>(slot)];
    // Bytes of an earlier, longer name beyond len stay; they do not count.
    std::memcpy(e.name.data(), name, len);
    e.handler = handler;
    e.slot = static_cast<std::uint8_t>(slot);
    e.name_len = static_cast<std::uint8_t>(len);
    return 0;
}

const CommandEntry* CommandTable::findByName(const RequestBytes& request) const {
    const auto first = static_cast<char>(request[0]);
    std::size_t n = 0;
    while (request[n] != 0) {
        ++n; // the request is followed by a 0 byte, so n stops at 17
    }
    for (const CommandEntry& e : entries_) {
        if (e.name[0] != first) {
            continue;
        }
        // A free entry gives 254 and an empty name 65535: neither can match.
        const auto last = static_cast<std::uint16_t>(e.name_len - 1);
        if (last < COMMAND_NAME_SIZE - 1 && n - 1 != last) {
            continue;
        }
        if (last >= COMMAND_NAME_SIZE) {
            continue;
        }
        if (std::memcmp(e.name.data() + 1, request.data() + 1, last) == 0) {
            return &e;
        }
    }
    return nullptr;
}

const CommandEntry* CommandTable::findBySlot(std::uint8_t code) const {
    if (code >= COMMAND_SLOTS || entries_[code].name_len == FREE_ENTRY) {
        return nullptr;
    }
    return &entries_[code];
}

} // namespace dbaux
