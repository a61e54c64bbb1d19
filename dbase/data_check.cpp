/*
 * Checks a data file held in memory and returns its parsed header, its counts of whole and deleted
 * records, and the findings. checkDataFile drives the steps: without a header it stops at one
 * finding, otherwise it goes through the descriptors, the record length, the count against the
 * file's size, and then the records. The size step must come before the record step, because it
 * sets wholeRecords, the bound that keeps record reads inside the file. recordBytes leans on the
 * same bound later, so it has to be given the same bytes that were checked.
 */
#include "dbase/data_check.h"

#include "common/le_bytes.h"
#include "dbase/dbf_layout.h"
#include "dbase/decimal_value.h"

#include <cstdio>
#include <set>
#include <string>

namespace dbase {

namespace {

namespace hl = dbf::header_layout;

constexpr char DELETED_MARK = '*';
constexpr char KEPT_MARK = ' ';
constexpr std::size_t LONGEST_NAME = 10;
constexpr unsigned WIDEST_NUMBER = 63;

// The mask matters for a negative char widened to unsigned: 0x80 may arrive as 0xFFFFFF80 and
// still prints as 0x80.
std::string hexByte(unsigned byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte & 0xFF);
    return text;
}

bool isLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

// Takes a capital first, then capitals, digits or colons: "A:1" passes, while "1A", "a1" and an
// empty name do not.
bool nameIsSound(const std::string& name) {
    if (name.empty() || name.size() > LONGEST_NAME || !isLetter(name[0])) {
        return false;
    }
    for (char c : name) {
        if (!isLetter(c) && !(c >= '0' && c <= '9') && c != ':') {
            return false;
        }
    }
    return true;
}

void checkDescriptors(const DbfHeader& header, std::span<const std::uint8_t> file,
                      FindingList& findings) {
    if (header.listEnd == DbfHeader::NAME_END_BYTE) {
        findings.fault("field-list",
                       "the field list ends at descriptor " +
                           std::to_string(header.fields.size() + 1) +
                           " by a name not ended by a zero byte, not by the 0x0D mark");
    }
    // With all 32 descriptors in use there is no slot left for the end mark, so it has to be the
    // header's last byte. The size test keeps that read inside a file whose header is cut short.
    if (header.fields.size() == dbf::DESCRIPTOR_COUNT && file.size() >= hl::SIZE &&
        le::get8(file, hl::TERMINATOR) != dbf::FIELD_LIST_END) {
        findings.fault("field-list", "32 fields, but the terminator byte at offset 520 is " +
                                         hexByte(le::get8(file, hl::TERMINATOR)) + ", not 0x0D");
    }
    std::set<std::string> names;
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        const DbfField& field = header.fields[i];
        const std::string which = "field " + std::to_string(i + 1) + " (" + field.name + ")";
        // An unsound name is reported once and never enters the set, so two equal bad names bring
        // no duplicate finding on top.
        if (!nameIsSound(field.name)) {
            findings.fault("field-name", which + ": not a name of a letter followed by letters, "
                                                 "digits and \":\", at most 10 in all");
        } else if (!names.insert(field.name).second) {
            findings.fault("field-name", which + ": a second field of that name");
        }
        const unsigned width = field.width;
        switch (field.type) {
        case 'C':
            if (width < 1 || width > dbf::LONGEST_TEXT) {
                findings.fault("field-width", which + ": a text of width " + std::to_string(width) +
                                                  " (1 to 254)");
            }
            break;
        case 'N':
            // Decimals need room for the point and one digit before it: 2 decimals take a width of
            // at least 4, so width 3 is a fault.
            if (width < 1 || width > WIDEST_NUMBER ||
                (field.decimals > 0 && field.decimals + 2u > width)) {
                findings.fault("field-width",
                               which + ": a number of width " + std::to_string(width) + " with " +
                                   std::to_string(unsigned{field.decimals}) + " decimals");
            }
            break;
        case 'L':
            // Only a note, since db_read takes one byte for a logical field whatever width its
            // descriptor gives.
            if (width != 1) {
                findings.note("field-width", which + ": a logical field of width " +
                                                 std::to_string(width) + " (it takes one byte)");
            }
            break;
        default:
            findings.fault("field-type", which + ": type " +
                                             hexByte(static_cast<unsigned>(field.type)) +
                                             ", not C, N or L");
        }
    }
}

// Whether the bytes from `at` on look like a record: a whole one whose first
// byte is a deletion mark.
bool recordFollows(std::span<const std::uint8_t> file, std::size_t at, std::size_t length) {
    // The length test runs first so that file[at] is read only when a whole record lies there;
    // this needs a length above 0, which the caller has made sure of.
    return at + length <= file.size() && (file[at] == KEPT_MARK || file[at] == DELETED_MARK);
}

void checkRecordsAgainstSize(DataCheck& check, std::span<const std::uint8_t> file,
                             FindingList& findings) {
    const DbfHeader& header = *check.header;
    const std::size_t count = header.recordCount;
    const std::size_t length = header.recordLength;
    // Returning here avoids the division by length below and leaves wholeRecords at 0, so no
    // record is read later.
    if (length == 0) {
        if (count != 0) {
            findings.fault("record-length", "record length 0, but the header counts " +
                                                std::to_string(count) + " records");
        }
        return;
    }
    const std::size_t available = file.size() > hl::SIZE ? file.size() - hl::SIZE : 0;
    // With a count of 10, a length of 100 and a file of 1271 bytes, 750 bytes are available and 7
    // records are whole. The 50 bytes left over belong to record 8, unless they are end marks.
    const std::size_t whole = std::min(count, available / length);
    check.wholeRecords = static_cast<std::uint32_t>(whole);
    if (whole < count) {
        findings.fault("count-too-high", "the header counts " + std::to_string(count) +
                                             " records, but the file holds " +
                                             std::to_string(whole));
        // End marks after the last whole record are no part of a record.
        std::size_t rest = available - whole * length;
        // Strips marks from the file's end backwards and stops at the first other byte, so a 0x1A
        // further inside the cut record still counts as part of it.
        while (rest > 0 && file[hl::SIZE + whole * length + rest - 1] == dbf::END_MARK) {
            --rest;
        }
        if (rest > 0) {
            findings.fault("cut-record",
                           "cut short: " + std::to_string(rest) + " of its " +
                               std::to_string(length) + " bytes are in the file",
                           static_cast<std::uint32_t>(whole + 1));
        }
        return;
    }
    const std::size_t end = hl::SIZE + count * length;
    // Every counted record is whole at this point. The comparison also covers a count of 0 in a
    // file shorter than its header, where end lies beyond the file.
    if (end >= file.size()) {
        findings.fault("end-mark", "no end mark (0x1A) after the last record: the file ends there");
        return;
    }
    if (file[end] == dbf::END_MARK) {
        return;
    }
    std::size_t more = 0;
    // Steps one record length at a time from the counted end: with 3 records of 50 bytes it probes
    // at 671, 721 and so on, until the bytes no longer look like a record or the limit is reached.
    while (more < 65536 && recordFollows(file, end + more * length, length)) {
        ++more;
    }
    if (more > 0) {
        findings.fault("count-too-low", "the header counts " + std::to_string(count) +
                                            " records, but " + std::to_string(more) +
                                            " more follow them in the file");
    } else {
        findings.fault("end-mark", "no end mark (0x1A) after the last record: " +
                                       hexByte(file[end]) + " follows it");
    }
}

// The numeric fields that lie within a record of the header's length, the
// ones whose text each record's check reads.
std::vector<const DbfField*> numberFields(const DbfHeader& header) {
    std::vector<const DbfField*> fields;
    for (const DbfField& field : header.fields) {
        // A field that overruns the record is left out, because checkRecords views its text
        // without a further test: offset 95 with span 10 in a record of 100 bytes is skipped.
        if (field.type == 'N' && field.offset + field.span <= header.recordLength) {
            fields.push_back(&field);
        }
    }
    return fields;
}

// Reading record[0] is sound even if the header gives length 0, as wholeRecords is then 0 and the
// loop does not run.
void checkRecords(DataCheck& check, std::span<const std::uint8_t> file, FindingList& findings) {
    const std::vector<const DbfField*> numbers = numberFields(*check.header);
    const std::size_t length = check.header->recordLength;
    for (std::uint32_t n = 1; n <= check.wholeRecords; ++n) {
        // Record numbers start at 1: record 3 of length 50 begins at 521 + 2 * 50 = 621.
        const std::span<const std::uint8_t> record =
            file.subspan(hl::SIZE + (n - 1) * length, length);
        // A deleted record still has its numbers checked; one with an unknown mark is a fault and
        // is not counted as deleted.
        if (record[0] == DELETED_MARK) {
            ++check.deleted;
        } else if (record[0] != KEPT_MARK) {
            findings.fault("deletion-mark",
                           "the deletion mark is " + hexByte(record[0]) + ", not blank or \"*\"",
                           n);
        }
        for (const DbfField* field : numbers) {
            const std::string_view text(
                reinterpret_cast<const char*>(record.data()) + field->offset, field->span);
            if (!isFieldNumber(text)) {
                findings.fault("not-a-number",
                               field->name + " holds \"" + std::string(text) + "\", not a number",
                               n);
            }
        }
    }
}

} // namespace

DataCheck checkDataFile(std::span<const std::uint8_t> file) {
    DataCheck check;
    FindingList findings;
    check.header = readDbfHeader(file);
    if (!check.header) {
        // The size decides which cause is told, and file[0] is read only when the file reaches the
        // descriptors.
        if (file.size() < hl::DESCRIPTORS.offset) {
            findings.fault("not-a-data-file", "not a dBASE II data file: it holds only " +
                                                  std::to_string(file.size()) + " bytes");
        } else {
            findings.fault("not-a-data-file", "not a dBASE II data file: its first byte is " +
                                                  hexByte(file[0]) + ", not 0x02");
        }
        check.findings = findings.take();
        return check;
    }
    // The check goes on with whatever descriptors were read; no record bytes are available in such
    // a file, so wholeRecords comes out 0.
    if (file.size() < hl::SIZE) {
        findings.fault("header-cut", "the header is cut short: the file holds " +
                                         std::to_string(file.size()) + " of its 521 bytes");
    }
    checkDescriptors(*check.header, file, findings);
    const std::size_t length = check.header->recordLength;
    // Length 0 is left to checkRecordsAgainstSize, which reports it when the header counts
    // records, so it is not told twice.
    if (length != 0 && length != check.header->fieldsEnd) {
        findings.fault("record-length",
                       "record length " + std::to_string(length) + ", but the fields take " +
                           std::to_string(check.header->fieldsEnd) + " with the deletion mark");
    }
    checkRecordsAgainstSize(check, file, findings);
    // When the fields do not fit the record length the records are not looked at, and deleted
    // stays 0. A record longer than its fields is still checked.
    if (length >= check.header->fieldsEnd) {
        checkRecords(check, file, findings);
    }
    check.findings = findings.take();
    return check;
}

std::span<const std::uint8_t> recordBytes(const DataCheck& check,
                                          std::span<const std::uint8_t> file, std::uint32_t n) {
    // The bound is wholeRecords, not the header's count: with 10 counted but 7 held, record 8
    // gives an empty span.
    if (!check.header || n == 0 || n > check.wholeRecords) {
        return {};
    }
    const std::size_t length = check.header->recordLength;
    return file.subspan(hl::SIZE + (n - 1) * length, length);
}

} // namespace dbase
