// Walking the records and turning each into cells.
#include "tools/dbexport/export_walk.h"

#include "dbaux/dbase/prefix_seek.h"
#include "dbaux/dbase/raw_record.h"
#include "tools/dbexport/field_text.h"
#include "tools/dbexport/record_reader.h"

#include "common/cp437.h"

#include <cstdio>
#include <string>
#include <vector>

namespace dbexport {

namespace {

constexpr std::uint8_t kDeletedMark = '*';

// Makes the cells of one record at a time; the texts live in buffers of
// its own, reused from record to record.
class RecordCells {
  public:
    RecordCells(const Database& database, const ExportPlan& plan, std::FILE* warnings)
        : database_(database), plan_(plan), warnings_(warnings) {
        dbase::field_spans(database.control(), spans_);
        const std::size_t columns = plan.fields.size() + (plan.deleted ? 1 : 0);
        texts_.resize(columns);
        cells_.resize(columns);
    }

    std::vector<std::string> column_names() const {
        std::vector<std::string> names;
        for (const std::size_t field : plan_.fields) {
            names.push_back(field_name(field));
        }
        if (plan_.deleted) {
            names.emplace_back("_deleted");
        }
        return names;
    }

    // The cells of record recno, whose stored bytes are `stored`.
    std::span<const Cell> make(std::uint16_t recno, StoredBytes stored) {
        for (std::size_t column = 0; column < plan_.fields.size(); ++column) {
            const std::size_t field = plan_.fields[column];
            const dbase::FieldSpan& span = spans_[field];
            cells_[column] =
                cell(recno, field, stored.subspan(span.m_offset, span.m_width), texts_[column]);
        }
        if (plan_.deleted) {
            cells_.back() = Cell{stored[0] == kDeletedMark ? Cell::kTrue : Cell::kFalse, {}};
        }
        return cells_;
    }

  private:
    std::string field_name(std::size_t field) const {
        return cp437::toUtf8(std::string_view(database_.control()->m_fields[field].m_name));
    }

    Cell cell(std::uint16_t recno, std::size_t field, StoredBytes bytes, std::string& text) {
        const dbase::FieldEntry& entry = database_.control()->m_fields[field];
        text.clear();
        switch (entry.m_type) {
        case 'N':
            switch (number_text(bytes, entry.m_decimals, text)) {
            case NumberRead::kNumber:
                return Cell{Cell::kNumber, text};
            case NumberRead::kBlank:
                return Cell{};
            case NumberRead::kNotANumber:
                warn(recno, field, bytes, "is not a number");
                return Cell{};
            }
            return Cell{};
        case 'L':
            switch (logical_value(bytes[0])) {
            case LogicalRead::kTrue:
                return Cell{Cell::kTrue, {}};
            case LogicalRead::kFalse:
                return Cell{Cell::kFalse, {}};
            case LogicalRead::kUnknown:
                return Cell{};
            case LogicalRead::kNotLogical:
                warn(recno, field, bytes, "is not a logical value");
                return Cell{};
            }
            return Cell{};
        default:
            character_text(bytes, plan_.keep_blanks, text);
            return Cell{Cell::kText, text};
        }
    }

    void warn(std::uint16_t recno, std::size_t field, StoredBytes bytes, const char* what) const {
        std::fprintf(warnings_, "dbexport: %s: record %u, field %s: \"%s\" %s; exported as null\n",
                     database_.data_name().c_str(), unsigned{recno}, field_name(field).c_str(),
                     shown_text(bytes).c_str(), what);
    }

    const Database& database_;
    const ExportPlan& plan_;
    std::FILE* warnings_;
    dbase::FieldSpan spans_[dbase::kMaxFields]{};
    std::vector<std::string> texts_;
    std::vector<Cell> cells_;
};

class Walk {
  public:
    Walk(const Database& database, const ExportPlan& plan, RecordWriter& writer, Output& out,
         std::FILE* warnings)
        : database_(database), plan_(plan), writer_(writer), out_(out),
          cells_(database, plan, warnings), reader_(database.control()) {}

    std::optional<Failure> run() {
        writer_.begin(cells_.column_names());
        if (!out_.commit()) {
            return write_failure();
        }
        std::optional<Failure> stopped = plan_.key_order ? in_key_order() : in_file_order();
        if (stopped) {
            return stopped;
        }
        writer_.end();
        if (!out_.commit() || !out_.flush()) {
            return write_failure();
        }
        return std::nullopt;
    }

  private:
    dbase::DatabaseControl* db() const { return database_.control(); }

    std::optional<Failure> in_file_order() {
        const std::uint32_t count = db()->m_rec_count;
        for (std::uint32_t first = 1; first <= count; first += reader_.run_records()) {
            const std::span<const std::uint8_t> run =
                reader_.run_from(static_cast<std::uint16_t>(first));
            if (run.empty()) {
                return cut_short(reader_.short_record());
            }
            const std::size_t length = db()->m_rec_len;
            for (std::size_t i = 0; i * length < run.size(); ++i) {
                const auto recno = static_cast<std::uint16_t>(first + i);
                if (std::optional<Failure> stopped =
                        record(recno, run.subspan(i * length, length))) {
                    return stopped;
                }
            }
        }
        return std::nullopt;
    }

    // The records gathered so far, in the order gathered.
    std::optional<Failure> write_batch() {
        if (reader_.empty()) {
            return std::nullopt;
        }
        if (!reader_.read_batch()) {
            return cut_short(reader_.short_record());
        }
        for (std::size_t i = 0; i < reader_.batch_size(); ++i) {
            if (std::optional<Failure> stopped =
                    record(reader_.batch_recno(i), reader_.batch_record(i))) {
                return stopped;
            }
        }
        reader_.clear_batch();
        return std::nullopt;
    }

    std::optional<Failure> in_key_order() {
        std::vector<bool> listed(std::size_t{db()->m_rec_count} + 1);
        std::uint32_t listed_count = 0;
        const auto take = [&](std::uint16_t recno) -> std::optional<Failure> {
            if (recno > db()->m_rec_count) {
                return index_damage("an entry stands for record " + std::to_string(recno) +
                                    ", but " + database_.data_name() + " holds " +
                                    std::to_string(db()->m_rec_count) + " records");
            }
            if (listed[recno]) {
                return index_damage("record " + std::to_string(recno) + " is listed twice");
            }
            listed[recno] = true;
            ++listed_count;
            reader_.add(recno);
            return reader_.full() ? write_batch() : std::nullopt;
        };

        if (dbase::ndx_root(db()) == 0) {
            // An index without a root lists nothing.
        } else if (plan_.find) {
            const char* text = plan_.find->c_str();
            for (std::uint16_t recno = dbase::ndx_seek_prefix(db(), text); recno != 0;
                 recno = dbase::ndx_skip(db())) {
                const int order = dbase::ndx_current_prefix_order(db(), text);
                if (order > 0) {
                    break;
                }
                if (order == 0) {
                    if (std::optional<Failure> stopped = take(recno)) {
                        return stopped;
                    }
                }
            }
        } else {
            for (std::uint16_t recno = dbase::ndx_skip(db()); recno != 0;
                 recno = dbase::ndx_skip(db())) {
                if (std::optional<Failure> stopped = take(recno)) {
                    return stopped;
                }
            }
        }
        if (std::optional<Failure> stopped = write_batch()) {
            return stopped;
        }
        if (!plan_.find && listed_count < db()->m_rec_count) {
            std::uint32_t missing = 1;
            while (listed[missing]) {
                ++missing;
            }
            return index_damage("it lists " + std::to_string(listed_count) + " of the " +
                                std::to_string(db()->m_rec_count) + " records of " +
                                database_.data_name() + " (record " + std::to_string(missing) +
                                " is not in it); without the index every record is exported, "
                                "in file order");
        }
        return std::nullopt;
    }

    std::optional<Failure> record(std::uint16_t recno, StoredBytes stored) {
        if (stored[0] == kDeletedMark && !plan_.deleted) {
            return std::nullopt;
        }
        writer_.record(cells_.make(recno, stored));
        if (!out_.commit()) {
            return write_failure();
        }
        return std::nullopt;
    }

    Failure cut_short(std::uint16_t recno) const {
        return Failure{kExitDamaged, database_.data_name() + ": record " + std::to_string(recno) +
                                         " cannot be read whole: the file ends inside it"};
    }

    Failure index_damage(const std::string& what) const {
        return Failure{kExitDamaged, database_.index_name() + ": " + what};
    }

    Failure write_failure() const {
        return Failure{kExitDamaged, "cannot write the output: " + out_.error()};
    }

    const Database& database_;
    const ExportPlan& plan_;
    RecordWriter& writer_;
    Output& out_;
    RecordCells cells_;
    RecordReader reader_;
};

} // namespace

std::optional<Failure> export_records(const Database& database, const ExportPlan& plan,
                                      RecordWriter& writer, Output& out, std::FILE* warnings) {
    return Walk(database, plan, writer, out, warnings).run();
}

} // namespace dbexport
