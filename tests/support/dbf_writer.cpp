#include "tests/support/dbf_writer.h"

#include "common/le_bytes.h"

#include <algorithm>

namespace testsupport {

namespace {

constexpr std::size_t kDescriptorsAt = 8;
constexpr std::size_t kDescriptorSize = 16;
constexpr std::size_t kMaxFields = 32;

std::size_t width_in_record(const DbfField& field) {
    return field.type == 'L' ? 1 : field.width;
}

} // namespace

std::uint16_t dbf_record_length(const DbfSpec& plan) {
    std::size_t length = 1;
    for (const DbfField& field : plan.fields) {
        length += width_in_record(field);
    }
    return static_cast<std::uint16_t>(length);
}

std::vector<std::uint8_t> dbf_record(const DbfSpec& plan, const std::vector<std::string>& values,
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
        const std::string pad(field.width - cell.size(), ' ');
        cell = field.type == 'N' ? pad + cell : cell + pad;
        record.insert(record.end(), cell.begin(), cell.end());
    }
    return record;
}

std::vector<std::uint8_t> dbf_image(const DbfSpec& plan) {
    std::vector<std::uint8_t> image(kDbfHeaderSize, 0);
    le::put8(image, 0, plan.version);
    le::put16(image, 1,
              plan.record_count.value_or(static_cast<std::uint16_t>(plan.records.size())));
    for (std::size_t i = 0; i < 3; ++i) {
        le::put8(image, 3 + i, plan.date[i]);
    }
    le::put16(image, 6, plan.record_length.value_or(dbf_record_length(plan)));

    std::uint16_t address = 1;
    const std::size_t count = std::min(plan.fields.size(), kMaxFields);
    for (std::size_t i = 0; i < count; ++i) {
        const DbfField& field = plan.fields[i];
        const std::size_t at = kDescriptorsAt + i * kDescriptorSize;
        for (std::size_t k = 0; k < 10 && k < field.name.size(); ++k) {
            le::put8(image, at + k, static_cast<std::uint8_t>(field.name[k]));
        }
        le::put8(image, at + 10, field.name_end);
        le::put8(image, at + 11, static_cast<std::uint8_t>(field.type));
        le::put8(image, at + 12, field.width);
        le::put16(image, at + 13, address);
        le::put8(image, at + 15, field.decimals);
        address = static_cast<std::uint16_t>(address + width_in_record(field));
    }
    // The terminator: in the descriptor after the last one, or at 520 when all are used.
    le::put8(image, kDescriptorsAt + count * kDescriptorSize, 0x0D);

    for (std::size_t r = 0; r < plan.records.size(); ++r) {
        const bool deleted = r < plan.deleted.size() && plan.deleted[r];
        const std::vector<std::uint8_t> record = dbf_record(plan, plan.records[r], deleted);
        image.insert(image.end(), record.begin(), record.end());
    }
    image.insert(image.end(), plan.trailer.begin(), plan.trailer.end());
    return image;
}

std::size_t dbf_record_offset(const DbfSpec& plan, std::size_t n) {
    return kDbfHeaderSize + (n - 1) * plan.record_length.value_or(dbf_record_length(plan));
}

} // namespace testsupport
