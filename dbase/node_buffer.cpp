// Index nodes in memory: making them from the budget, copying, releasing.
#include "dbase/node_buffer.h"

#include "dbase/index_header.h"
#include "dbase/memory_budget.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace dbase {

namespace {

bool isNumeric(const DatabaseControl* db) {
    return db->m_index_hdr->m_key_numeric != 0;
}

std::size_t keyBytesOf(const DatabaseControl* db) {
    return keyBufferBytes(db->m_index_hdr->m_key_size, isNumeric(db));
}

} // namespace

KeyEntry* alloc_entry(DatabaseControl* db) {
    if (free_memory() < db->m_mem_reserve) {
        return nullptr;
    }
    KeyEntry* entry = budgetNew<KeyEntry>();
    if (entry == nullptr) {
        return nullptr;
    }
    const std::size_t keyBytes = keyBytesOf(db);
    entry->m_key = static_cast<unsigned char*>(budgetAlloc(keyBytes));
    if (entry->m_key == nullptr) {
        budgetFree(entry);
        return nullptr;
    }
    entry->keyBytes = static_cast<std::uint16_t>(keyBytes);
    return entry;
}

void free_entry(DatabaseControl*, KeyEntry* entry) {
    if (entry == nullptr) {
        return;
    }
    budgetFree(entry->m_key);
    budgetFree(entry);
}

// A node is one block: the frame, the K + 1 entry references, the entries
// and their keys (nodeBytes). It is refused exactly when taking those
// pieces one after another would be: the frame and every entry only while
// m_mem_reserve is free, so the tightest point is the last entry. One block
// makes the copies of a step cheap.
NodeBuffer* alloc_node(DatabaseControl* db) {
    static_assert(sizeof(NodeBuffer) % alignof(KeyEntry*) == 0);
    static_assert(alignof(KeyEntry) <= alignof(KeyEntry*) &&
                  sizeof(KeyEntry) % alignof(KeyEntry) == 0);
    const IndexHeader* header = db->m_index_hdr;
    const std::size_t capacity = header->m_keys_per_node + 1u;
    const std::size_t keyBytes = keyBytesOf(db);
    const std::size_t total = nodeBytes(header->m_key_size, header->m_keys_per_node, isNumeric(db));
    const std::size_t beforeLast = total - entryBytes(header->m_key_size, isNumeric(db));
    if (free_memory() < db->m_mem_reserve + beforeLast) {
        return nullptr;
    }
    auto* block = static_cast<unsigned char*>(budgetAlloc(total));
    if (block == nullptr) {
        return nullptr;
    }
    const std::size_t refs = capacity * sizeof(KeyEntry*);
    auto* buffer = new (block) NodeBuffer();
    buffer->m_entries = reinterpret_cast<KeyEntry**>(block + sizeof(NodeBuffer));
    buffer->capacity = static_cast<std::uint16_t>(capacity);
    unsigned char* entries = block + sizeof(NodeBuffer) + refs;
    unsigned char* keys = entries + capacity * sizeof(KeyEntry);
    for (std::size_t i = 0; i < capacity; ++i) {
        KeyEntry* made = new (entries + i * sizeof(KeyEntry)) KeyEntry();
        made->m_key = keys + i * keyBytes;
        made->keyBytes = static_cast<std::uint16_t>(keyBytes);
        buffer->m_entries[i] = made;
    }
    return buffer;
}

void free_node(DatabaseControl*, NodeBuffer* buffer) {
    budgetFree(buffer);
}

void copy_entry(DatabaseControl*, KeyEntry* to, const KeyEntry* from) {
    if (to == from) {
        return;
    }
    std::memcpy(to->m_key, from->m_key, std::min(to->keyBytes, from->keyBytes));
    to->m_child = from->m_child;
    to->m_recno = from->m_recno;
}

void copy_node(DatabaseControl* db, NodeBuffer* to, const NodeBuffer* from) {
    if (to == from) {
        return;
    }
    // The codec keeps the count within K, so both hold entry c.
    const std::size_t count = std::min<std::size_t>(from->m_key_count, to->capacity - 1u);
    for (std::size_t i = 0; i < count; ++i) {
        copy_entry(db, to->m_entries[i], from->m_entries[i]);
    }
    to->m_node_no = from->m_node_no;
    to->m_modified = from->m_modified;
    to->m_use_count = from->m_use_count;
    to->m_key_count = static_cast<std::uint8_t>(count);
    to->m_entries[count]->m_child = from->m_entries[count]->m_child;
}

double keyNumber(const KeyEntry& entry) {
    double number = 0.0;
    std::memcpy(&number, entry.m_key, sizeof number);
    return number;
}

} // namespace dbase
