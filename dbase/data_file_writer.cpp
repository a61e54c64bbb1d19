/*
 * Builds a new data file as header, records and end marks, and puts the three into a sink in that
 * order. The header's record length and the size expected of the records both come from
 * newRecordLength, so the two agree. Callers bring the records already laid out, each with its
 * deletion mark first and its fields in the order given. The limits on fields, names and record
 * bytes are asserted only, so callers must keep them.
 */
#include "dbase/data_file_writer.h"

#include "common/le_bytes.h"
#include "dbase/dbf_layout.h"

#include <cassert>

namespace dbase {

namespace {

namespace header = dbf::header_layout;
namespace descriptor = dbf::descriptor_layout;

// A logical field takes one byte whatever width the caller set, which keeps the record length and
// the field addresses in step.
std::size_t widthInRecord(const NewField& field) {
    return field.type == 'L' ? dbf::LOGICAL_SIZE : field.width;
}

} // namespace

// The order is month, day, year, with the year counted from 1900 in one byte: 1985 is stored as
// 85, and 1900 to 2155 fit.
HeaderDate headerDate(int year, int month, int day) {
    return {static_cast<std::uint8_t>(month), static_cast<std::uint8_t>(day),
            static_cast<std::uint8_t>(year - 1900)};
}

// A text of 10, a number of 5 and a logical field give 1 + 10 + 5 + 1 = 17.
std::size_t newRecordLength(std::span<const NewField> fields) {
    std::size_t length = dbf::DELETION_MARK_SIZE;
    for (const NewField& field : fields) {
        length += widthInRecord(field);
    }
    return length;
}

std::vector<std::uint8_t> newDataFileHeader(std::span<const NewField> fields,
                                            std::uint16_t recordCount, HeaderDate date) {
    assert(fields.size() <= dbf::DESCRIPTOR_COUNT);
    // The zero fill also pads names shorter than their slot.
    std::vector<std::uint8_t> bytes(header::SIZE, 0);
    const std::span<std::uint8_t> image(bytes);
    le::put8(image, header::VERSION, dbf::FILE_VERSION);
    le::put16(image, header::RECORD_COUNT, recordCount);
    for (std::size_t i = 0; i < date.size(); ++i) {
        le::put8(image, header::DATE.offset + i, date[i]);
    }
    le::put16(image, header::RECORD_LENGTH, static_cast<std::uint16_t>(newRecordLength(fields)));
    // The address of a field is where it lies in the record; readers do
    // not rely on it, but it is what the bytes mean.
    std::size_t address = dbf::DELETION_MARK_SIZE;
    // For widths 10, 5 and 1 the addresses are 1, 11 and 16.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const NewField& field = fields[i];
        const std::span<std::uint8_t> slot =
            image.subspan(header::DESCRIPTORS.offset + i * descriptor::SIZE, descriptor::SIZE);
        assert(field.name.size() <= descriptor::NAME.size);
        for (std::size_t k = 0; k < field.name.size(); ++k) {
            le::put8(slot, descriptor::NAME.offset + k, static_cast<std::uint8_t>(field.name[k]));
        }
        le::put8(slot, descriptor::TYPE, static_cast<std::uint8_t>(field.type));
        le::put8(slot, descriptor::WIDTH,
                 static_cast<std::uint8_t>(field.type == 'L' ? 1 : field.width));
        le::put16(slot, descriptor::ADDRESS, static_cast<std::uint16_t>(address));
        le::put8(slot, descriptor::DECIMALS, field.type == 'N' ? field.decimals : 0);
        address += widthInRecord(field);
    }
    // After the last descriptor; with all 32 in use, the header's last byte.
    le::put8(image, header::DESCRIPTORS.offset + fields.size() * descriptor::SIZE,
             dbf::FIELD_LIST_END);
    return bytes;
}

std::vector<std::uint8_t> endMarksAfter(std::size_t dataEnd) {
    // Data ending at 1000 gets 24 marks, and data ending exactly at 1024 gets 1024 more, so the
    // file never lacks one.
    const std::size_t count =
        dbf::END_MARK_BOUNDARY - dataEnd % dbf::END_MARK_BOUNDARY; // 1 to 1024
    return std::vector<std::uint8_t>(count, dbf::END_MARK);
}

bool writeNewDataFile(confman::ByteSink& sink, std::span<const NewField> fields, HeaderDate date,
                      std::uint16_t recordCount, std::span<const std::uint8_t> records) {
    assert(records.size() == recordCount * newRecordLength(fields));
    const std::vector<std::uint8_t> head = newDataFileHeader(fields, recordCount, date);
    const std::vector<std::uint8_t> tail = endMarksAfter(head.size() + records.size());
    // Stops at the first part that fails, so false may follow a header already put.
    return sink.put(head) && (records.empty() || sink.putLasting(records)) && sink.put(tail);
}

} // namespace dbase
