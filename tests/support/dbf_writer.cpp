/*
 * Turns a plan into the bytes of a data file: a fixed header, the records one after another, then
 * the trailer. Field widths come from one helper for both the record length and the field
 * addresses, and dbfRecord lays the cells out to the same widths, so the three agree unless the
 * plan overrides the length.
 */
#include "tests/support/dbf_writer.h"

#include "common/le_bytes.h"

#include <algorithm>

namespace test_support {

namespace {

constexpr std::size_t DESCRIPTORS_AT = 8;
constexpr std::size_t DESCRIPTOR_SIZE = 16;
constexpr std::size_t MAX_FIELDS = 32;

std::size_t widthInRecord(const DbfField& field) {
    return field.type == 'L' ? 1 : field.width;
}

} // namespace

std::uint16_t dbfRecordLength(const DbfSpec& plan) {
    // The 1 is the deletion mark: fields C 10, N 5 and L give 1 + 10 + 5 + 1 = 17.
    std::size_t length = 1;
    for (const DbfField& field : plan.fields) {
        length += widthInRecord(field);
    }
    return static_cast<std::uint16_t>(length);
}

std::vector<std::uint8_t> dbfRecord(const DbfSpec& plan, const std::vector<std::string>& values,
                                    bool deleted) {
    std::vector<std::uint8_t> record;
    record.push_back(deleted ? '*' : ' ');
    for (std::size_t i = 0; i < plan.fields.size(); ++i) {
        const DbfField& field = plan.fields[i];
        const std::string text = i < values.size() ? values[i] : std::string();
        if (field.type == 'L') {
            record.push_back(text.empty() ? ' ' : static_cast<std::uint8_t>(text[0]));
            continue;
        }
        std::string cell = text.substr(0, std::min<std::size_t>(text.size(), field.width));
        // The text was cut to the width just before, so this subtraction can't go below zero.
        const std::string pad(field.width - cell.size(), ' ');
        cell = field.type == 'N' ? pad + cell : cell + pad;
        record.insert(record.end(), cell.begin(), cell.end());
    }
    return record;
}

std::vector<std::uint8_t> dbfImage(const DbfSpec& plan) {
    std::vector<std::uint8_t> image(DBF_HEADER_SIZE, 0);
    le::put8(image, 0, plan.version);
    le::put16(image, 1, plan.recordCount.value_or(static_cast<std::uint16_t>(plan.records.size())));
    for (std::size_t i = 0; i < 3; ++i) {
        le::put8(image, 3 + i, plan.date[i]);
    }
    le::put16(image, 6, plan.recordLength.value_or(dbfRecordLength(plan)));

    // Addresses count from the start of the record, where the mark takes byte 0: fields C 10, N 5
    // and L lie at 1, 11 and 16.
    std::uint16_t address = 1;
    // With 32 descriptors the terminator falls at 8 + 32 * 16 = 520, the header's last byte.
    const std::size_t count = std::min(plan.fields.size(), MAX_FIELDS);
    for (std::size_t i = 0; i < count; ++i) {
        const DbfField& field = plan.fields[i];
        const std::size_t at = DESCRIPTORS_AT + i * DESCRIPTOR_SIZE;
        for (std::size_t k = 0; k < 10 && k < field.name.size(); ++k) {
            le::put8(image, at + k, static_cast<std::uint8_t>(field.name[k]));
        }
        le::put8(image, at + 10, field.nameEnd);
        le::put8(image, at + 11, static_cast<std::uint8_t>(field.type));
        le::put8(image, at + 12, field.width);
        le::put16(image, at + 13, address);
        le::put8(image, at + 15, field.decimals);
        address = static_cast<std::uint16_t>(address + widthInRecord(field));
    }
    // The terminator: in the descriptor after the last one, or at 520 when all are used.
    le::put8(image, DESCRIPTORS_AT + count * DESCRIPTOR_SIZE, 0x0D);

    for (std::size_t r = 0; r < plan.records.size(); ++r) {
        // The deleted list may be shorter than the records; those past its end are live.
        const bool deleted = r < plan.deleted.size() && plan.deleted[r];
        const std::vector<std::uint8_t> record = dbfRecord(plan, plan.records[r], deleted);
        image.insert(image.end(), record.begin(), record.end());
    }
    image.insert(image.end(), plan.trailer.begin(), plan.trailer.end());
    return image;
}

std::size_t dbfRecordOffset(const DbfSpec& plan, std::size_t n) {
    // n must be at least 1. An overridden record length moves this offset, but not the bytes
    // dbfImage writes.
    return DBF_HEADER_SIZE + (n - 1) * plan.recordLength.value_or(dbfRecordLength(plan));
}

} // namespace test_support
