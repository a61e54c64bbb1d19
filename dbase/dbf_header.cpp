/*
 * Turns the raw bytes of a data file into a field table and looks fields up in it by name. One
 * pass over the descriptors adds up the spans, giving each field its offset in a record. Stored
 * record length and computed fieldsEnd are both kept without being compared here.
 */
#include "dbase/dbf_header.h"

#include "common/ascii_case.h"
#include "common/le_bytes.h"
#include "dbase/dbf_layout.h"

#include <algorithm>

namespace dbase {

namespace {} // namespace

std::optional<DbfHeader> readDbfHeader(std::span<const std::uint8_t> file) {
    namespace hl = dbf::header_layout;
    namespace dl = dbf::descriptor_layout;
    if (file.size() < hl::DESCRIPTORS.offset || le::get8(file, hl::VERSION) != dbf::FILE_VERSION) {
        return std::nullopt;
    }
    DbfHeader header;
    header.recordCount = le::get16(file, hl::RECORD_COUNT);
    header.recordLength = le::get16(file, hl::RECORD_LENGTH);
    for (std::size_t i = 0; i < hl::DATE.size; ++i) {
        header.date[i] = le::get8(file, hl::DATE.offset + i);
    }
    std::size_t at = dbf::DELETION_MARK_SIZE;
    for (std::size_t i = 0; i < dbf::DESCRIPTOR_COUNT; ++i) {
        const std::size_t start = hl::DESCRIPTORS.offset + i * dl::SIZE;
        // A descriptor is examined only when all 16 bytes are present: in a 25-byte file the
        // second starts at 24, so even a 0x0D there gives FILE_END.
        if (file.size() < start + dl::SIZE) {
            header.listEnd = DbfHeader::FILE_END;
            break;
        }
        const auto descriptor = file.subspan(start, dl::SIZE);
        // Tested before the 11th name byte, so whatever follows 0x0D cannot turn a normal end into
        // NAME_END_BYTE.
        if (le::get8(descriptor, dl::NAME.offset) == dbf::FIELD_LIST_END) {
            break;
        }
        if (le::get8(descriptor, dl::NAME_END) != 0) {
            header.listEnd = DbfHeader::NAME_END_BYTE;
            break;
        }
        DbfField field;
        for (std::size_t c = 0; c < dl::NAME.size; ++c) {
            const char byte = static_cast<char>(le::get8(descriptor, dl::NAME.offset + c));
            if (byte == 0) {
                break;
            }
            field.name.push_back(ascii::upper(byte));
        }
        field.type = static_cast<char>(le::get8(descriptor, dl::TYPE));
        field.width = le::get8(descriptor, dl::WIDTH);
        field.decimals = le::get8(descriptor, dl::DECIMALS);
        field.offset = at;
        // Widths C 10, L 5, N 4 give offsets 1, 11, 12 and fieldsEnd 16.
        field.span = field.type == 'L' ? dbf::LOGICAL_SIZE : field.width;
        at += field.span;
        header.fields.push_back(field);
    }
    header.fieldsEnd = at;
    return header;
}

// The first of duplicate names wins. The pointer refers into header.fields, so it lasts only while
// that vector is alive and unchanged.
const DbfField* findField(const DbfHeader& header, std::string_view name) {
    const auto match =
        std::find_if(header.fields.begin(), header.fields.end(), [&](const DbfField& field) {
            // Passing both ends makes lengths count too, so a mere prefix does not match.
            return std::equal(field.name.begin(), field.name.end(), name.begin(), name.end(),
                              [](char a, char b) { return ascii::upper(a) == ascii::upper(b); });
        });
    return match == header.fields.end() ? nullptr : &*match;
}

} // namespace dbase
