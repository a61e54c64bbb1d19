// Inserting a record into and removing one from an exactly sized array of
// records: the menus of the image and the entries of one menu.
//
// Each operation builds a new array of exactly the new count, moves the
// records over in order and puts it in place of the old one, so no array
// keeps spare room and no record is touched but the new or removed one.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace confman {

enum class InsertPlace { BEFORE, AFTER };

// Makes records one record longer: a new, value-initialised (all zero)
// record goes right before or right after records[current]; in an empty
// array it becomes the only record, whatever place says. current then
// designates the new record. current must be a record of a non-empty array
// (or 0 for an empty one).
template <class Record>
void insertRecord(std::vector<Record>& records, std::size_t& current, InsertPlace place) {
    const std::size_t count = records.size();
    const std::size_t slot = count == 0 ? 0 : (place == InsertPlace::AFTER ? current + 1 : current);
    std::vector<Record> fresh;
    fresh.reserve(count + 1);
    for (std::size_t i = 0; i < slot; ++i) {
        fresh.push_back(std::move(records[i]));
    }
    fresh.emplace_back();
    for (std::size_t i = slot; i < count; ++i) {
        fresh.push_back(std::move(records[i]));
    }
    records = std::move(fresh);
    current = slot;
}

// Makes records one record shorter by dropping records[current]; current
// then designates the record that followed it, or the end (records.size())
// when it was the last. current must designate a record.
template <class Record>
void removeRecord(std::vector<Record>& records, std::size_t& current) {
    const std::size_t count = records.size();
    std::vector<Record> fresh;
    fresh.reserve(count - 1);
    for (std::size_t i = 0; i < count; ++i) {
        if (i != current) {
            fresh.push_back(std::move(records[i]));
        }
    }
    records = std::move(fresh);
}

} // namespace confman
