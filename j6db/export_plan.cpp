// Settling the plan: field names, the text to find, and the checks that
// make a data file's records readable field by field.
#include "j6db/export_plan.h"

#include "common/ascii_case.h"
#include "common/cp437.h"
#include "dbase/dbf_layout.h"
#include "dbase/index_header.h"
#include "dbase/raw_record.h"

#include <algorithm>
#include <cstdint>

namespace j6db {

namespace {

using ascii::upper;

// Settles an export against an opened database, giving an ExportPlan or the first reason to
// refuse. planExport takes the search text first, then names the columns, picks the fields and
// checks that the header and the file size let records be split into fields. nameColumns has to
// run before chooseFields, which looks fields up by the names it made. Complaints about options
// carry EXIT_USAGE and those about the data file EXIT_DAMAGED; a wrong --find or --fields is told
// ahead of a damaged file.
Failure usage(std::string message) {
    return Failure{EXIT_USAGE, std::move(message)};
}

Failure damaged(const Database& database, const std::string& what) {
    return Failure{EXIT_DAMAGED, database.dataName() + ": " + what};
}

std::string fieldList(const dbase::DatabaseControl* db) {
    std::string list;
    for (std::size_t i = 0; i < db->m_field_count; ++i) {
        list += (i > 0 ? ", " : "") + cp437::toUtf8(std::string_view(db->m_fields[i].m_name));
    }
    return list;
}

// Names for every field that no two columns share; a warning for each
// field renamed.
void nameColumns(const Database& database, ExportPlan& plan) {
    const dbase::DatabaseControl* db = database.control();
    // All the fields' own names are collected before any is changed, so that a made-up name can
    // keep clear of fields still to come.
    std::vector<std::string> own;
    for (std::size_t i = 0; i < db->m_field_count; ++i) {
        own.push_back(cp437::toUtf8(std::string_view(db->m_fields[i].m_name)));
    }
    // A name is taken when an earlier column has it, or when it is made up and some field owns it.
    // The name != base test lets a field keep its own name, which is in own by definition. With
    // fields A, A and A_2, the second A cannot become A_2, which the third field owns, and becomes
    // A_3; the third keeps A_2.
    const auto taken = [&](const std::string& name, const std::string& base) {
        return std::find(plan.names.begin(), plan.names.end(), name) != plan.names.end() ||
               (name != base && std::find(own.begin(), own.end(), name) != own.end());
    };
    for (std::size_t i = 0; i < own.size(); ++i) {
        std::string name = own[i];
        for (int n = 2; taken(name, own[i]); ++n) {
            name = own[i] + "_" + std::to_string(n);
        }
        if (name != own[i]) {
            plan.warnings.push_back(database.dataName() + ": field " + std::to_string(i + 1) +
                                    " has the name " + own[i] +
                                    " of an earlier field (the two may differ in letter case "
                                    "only); it is exported as " +
                                    name);
        }
        // One name is added for every field, in file order, so plan.names is indexed by field
        // number even when --fields picks only a few.
        plan.names.push_back(std::move(name));
    }
}

// The fields --fields names, in its order; every field without it.
std::variant<std::vector<std::size_t>, Failure>
chooseFields(const Options& options, const Database& database,
             const std::vector<std::string>& names) {
    const dbase::DatabaseControl* db = database.control();
    std::vector<std::size_t> chosen;
    // No names given means every field, in file order.
    if (options.fields.empty()) {
        for (std::size_t i = 0; i < db->m_field_count; ++i) {
            chosen.push_back(i);
        }
        return chosen;
    }
    for (const std::string& name : options.fields) {
        // Letter case is ignored by comparing both sides in upper case, and the first field in
        // file order that matches is taken.
        const std::string wanted = upper(name);
        std::size_t i = 0;
        while (i < db->m_field_count && wanted != upper(names[i])) {
            ++i;
        }
        if (i == db->m_field_count) {
            return usage("--fields: " + database.dataName() + " has no field '" + name +
                         "' (its fields: " + fieldList(db) + ")");
        }
        // Field numbers are compared, not spellings, so "qty,QTY" is refused as well.
        for (const std::size_t earlier : chosen) {
            if (earlier == i) {
                return usage("--fields: '" + name + "' is named twice");
            }
        }
        chosen.push_back(i);
    }
    return chosen;
}

// Whether every record can be taken apart into its fields.
std::optional<Failure> checkRecords(const Database& database) {
    dbase::DatabaseControl* db = database.control();
    if (db->m_field_count == 0) {
        return damaged(database, "the header declares no fields");
    }
    for (std::size_t i = 0; i < db->m_field_count; ++i) {
        const dbase::FieldEntry& field = db->m_fields[i];
        // The type must be one of these capital letters; a small 'c' is refused too.
        if (field.m_type != 'C' && field.m_type != 'N' && field.m_type != 'L') {
            return damaged(database, "field " + cp437::toUtf8(std::string_view(field.m_name)) +
                                         " has the type '" +
                                         cp437::toUtf8(std::string_view(&field.m_type, 1)) +
                                         "', which dBASE II does not have (C, N or L)");
        }
    }
    // Only the total that fieldSpans returns is used here; the spans themselves are dropped.
    dbase::FieldSpan spans[dbase::MAX_FIELDS];
    const std::size_t needed = dbase::fieldSpans(db, spans);
    // Records longer than their fields need are accepted; only shorter ones are refused, and not
    // when dbNeverFilled holds.
    if (needed > db->m_rec_len && !dbase::dbNeverFilled(db)) {
        return damaged(database, "the fields take " + std::to_string(needed) +
                                     " bytes a record, but the header gives records of " +
                                     std::to_string(db->m_rec_len));
    }
    // Both factors are widened before they are multiplied, so the product is worked out in 64
    // bits. 100 records of 50 bytes must end 5000 bytes after the header.
    const std::int64_t end =
        static_cast<std::int64_t>(dbase::dbf::header_layout::SIZE) +
        static_cast<std::int64_t>(db->m_rec_count) * static_cast<std::int64_t>(db->m_rec_len);
    const std::int64_t size = dbase::dbDataSize(db);
    // Only a file that is too short is refused; bytes after the last counted record are let
    // through.
    if (size < end) {
        // Counts the complete records for the complaint: 4120 bytes after the header at 50 bytes a
        // record make 82. A file shorter than the header gives 0, not a negative count. A record
        // length of 0 never reaches the division, since end is then just the header size and a
        // shorter file takes the first branch.
        const std::int64_t whole =
            size < static_cast<std::int64_t>(dbase::dbf::header_layout::SIZE)
                ? 0
                : (size - static_cast<std::int64_t>(dbase::dbf::header_layout::SIZE)) /
                      db->m_rec_len;
        return damaged(database, "the header counts " + std::to_string(db->m_rec_count) +
                                     " records of " + std::to_string(db->m_rec_len) +
                                     " bytes, but the file ends after " + std::to_string(whole) +
                                     " (it holds " + std::to_string(size) + " bytes, not " +
                                     std::to_string(end) + ")");
    }
    return std::nullopt;
}

} // namespace

// The database must be open already, as its control block is used without a test.
std::variant<ExportPlan, Failure> planExport(const Options& options, const Database& database) {
    ExportPlan plan;
    plan.deleted = options.deleted;
    plan.keepBlanks = options.keepBlanks;
    plan.keyOrder = database.hasIndex();
    if (options.find) {
        // Must come before the next test, which reads the index header.
        if (!database.hasIndex()) {
            return usage("--find needs an INDEX: the keys it looks at are the index's");
        }
        if (database.control()->m_index_hdr->m_key_numeric != 0) {
            return usage("--find needs an index of character keys; " + database.indexName() +
                         " holds numbers");
        }
        std::vector<std::uint8_t> bytes;
        // The option is UTF-8 while keys hold code page 437 bytes, so the text is converted once
        // here, and a character with no such byte is refused rather than replaced.
        if (!cp437::fromUtf8(*options.find, bytes)) {
            return usage("--find: the text holds a character that code page 437 lacks, so no "
                         "key can begin with it");
        }
        plan.find.emplace(bytes.begin(), bytes.end());
    }
    nameColumns(database, plan);
    auto fields = chooseFields(options, database, plan.names);
    if (Failure* failure = std::get_if<Failure>(&fields)) {
        return *failure;
    }
    plan.fields = std::get<std::vector<std::size_t>>(std::move(fields));
    // Runs even when --fields picks a few fields, so a bad type in a field that is not exported
    // still refuses the file.
    if (std::optional<Failure> refused = checkRecords(database)) {
        return *refused;
    }
    return plan;
}

} // namespace j6db
