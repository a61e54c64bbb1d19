// The 64-entry table of the commands that dbaux offers the shell, and the
// two ways a request finds one: by name and by slot number.
#pragma once

#include "dbaux/host_link.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace dbaux {

struct Program;

// A command's routine: takes its arguments from the block and stores its
// results there.
using CommandHandler = void (*)(Program&);

constexpr std::size_t COMMAND_SLOTS = 64;
constexpr std::size_t COMMAND_NAME_SIZE = 16;
constexpr std::uint8_t FREE_ENTRY = 0xFF; // name_len of an entry never registered

struct CommandEntry {
    CommandHandler handler = nullptr;
    std::array<char, COMMAND_NAME_SIZE> name{}; // only the first name_len bytes count
    std::uint8_t slot = 0;
    std::uint8_t name_len = 0;
};

class CommandTable {
  public:
    // Marks every entry free; the other fields of a free entry are 0.
    void clear();

    // Registers handler under name (leading and trailing blanks and tabs
    // dropped, cut to 16 characters) in slot. 0, or 1 for a slot outside
    // 0 to 63 (the table is then unchanged).
    int register_command(const char* name, int slot, CommandHandler handler);

    // The first entry whose name matches the request's name, or null. A name
    // of 1 to 15 characters matches only the same request; a name of 16
    // matches any request that begins with it; case counts.
    const CommandEntry* findByName(const RequestBytes& request) const;

    // The entry registered in slot code, or null for a code of 64 or more or
    // a free slot.
    const CommandEntry* findBySlot(std::uint8_t code) const;

    const CommandEntry& entry(std::size_t slot) const { return entries_[slot]; }

  private:
    std::array<CommandEntry, COMMAND_SLOTS> entries_{};
};

} // namespace dbaux
