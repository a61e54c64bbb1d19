// Walking the records in file order or in key order.
#include "tools/dbexport/export_walk.h"

#include "dbaux/dbase/prefix_seek.h"
#include "dbaux/dbase/raw_record.h"
#include "tools/dbexport/record_cells.h"
#include "tools/dbexport/record_reader.h"

#include <cstdio>
#include <string>
#include <vector>

namespace dbexport {

namespace {

// Runs one export from the opening text to the final flush. run() has the writer begin, sends the
// records through record() in file or key order, and has the writer end. File order takes runs of
// neighbouring records from reader_; key order gathers record numbers from the index and reads
// them in batches. Either way cells_ turns the stored bytes into cells for writer_, and out_ is
// committed before the next record. A returned Failure stops the walk at once, nullopt lets it go
// on. The object keeps references to the caller's objects, which must outlive it.
class Walk {
  public:
    Walk(const Database& database, const ExportPlan& plan, RecordWriter& writer, Output& out,
         std::FILE* warnings)
        : database_(database), plan_(plan), writer_(writer), out_(out),
          cells_(database, plan, warnings), reader_(database.control()) {}

    std::optional<Failure> run() {
        // The opening is committed on its own, so an output that cannot be written is noticed
        // before a record is read.
        writer_.begin(cells_.column_names());
        if (!out_.commit()) {
            return write_failure();
        }
        std::optional<Failure> stopped = plan_.key_order ? in_key_order() : in_file_order();
        if (stopped) {
            return stopped;
        }
        // Reached only after a complete walk, so the closing text vouches for a complete export. A
        // failed commit skips the flush.
        writer_.end();
        if (!out_.commit() || !out_.flush()) {
            return write_failure();
        }
        return std::nullopt;
    }

  private:
    dbase::DatabaseControl* db() const { return database_.control(); }

    std::optional<Failure> in_file_order() {
        // The counter is wider than a record number: with 65535 records the step past the last one
        // gives at least 65536 and ends the loop, where 16 bits would wrap round to a low number
        // and start again.
        const std::uint32_t count = db()->m_rec_count;
        for (std::uint32_t first = 1; first <= count; first += reader_.run_records()) {
            const std::span<const std::uint8_t> run =
                reader_.run_from(static_cast<std::uint16_t>(first));
            // An empty run is the reader's sign that a record could not be read whole; without
            // this test the loop would pass over the gap in silence.
            if (run.empty()) {
                return cut_short(reader_.short_record());
            }
            const std::size_t length = db()->m_rec_len;
            // Cuts the run into records, which needs its size to be a multiple of the record
            // length. With a length of 50, a run of 150 bytes starting at record 101 gives records
            // 101, 102 and 103 at offsets 0, 50 and 100.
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
        // The last call of a key-order walk finds nothing gathered when the index is empty or the
        // final entry just filled a batch.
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
        // Emptied only after all its records went through record(); otherwise the next batch would
        // write them again.
        reader_.clear_batch();
        return std::nullopt;
    }

    std::optional<Failure> in_key_order() {
        // One flag for each record number. Numbers start at 1, so the extra element makes the
        // highest number a valid index and element 0 stays unused.
        std::vector<bool> listed(std::size_t{db()->m_rec_count} + 1);
        std::uint32_t listed_count = 0;
        const auto take = [&](std::uint16_t recno) -> std::optional<Failure> {
            // Must come before listed[recno], which would otherwise be read outside the vector. A
            // number of 0 does not get here, as it ends the loops below.
            if (recno > db()->m_rec_count) {
                return index_damage("an entry stands for record " + std::to_string(recno) +
                                    ", but " + database_.data_name() + " holds " +
                                    std::to_string(db()->m_rec_count) + " records");
            }
            // This also bounds the walk: an index whose entries run in a circle soon repeats a
            // record number and stops here.
            if (listed[recno]) {
                return index_damage("record " + std::to_string(recno) + " is listed twice");
            }
            listed[recno] = true;
            ++listed_count;
            reader_.add(recno);
            return reader_.full() ? write_batch() : std::nullopt;
        };

        // With --find the export then has no records. Without it the count check below decides: it
        // passes for a data file without records and otherwise reports record 1 as missing.
        if (dbase::ndx_root(db()) == 0) {
            // An index without a root lists nothing.
        } else if (plan_.find) {
            const char* text = plan_.find->c_str();
            for (std::uint16_t recno = dbase::ndx_seek_prefix(db(), text); recno != 0;
                 recno = dbase::ndx_skip(db())) {
                // Below 0 the key sorts before the text and is passed over, 0 is a match, and
                // above 0 the keys have moved past the text, so no later entry can match.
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
            // Starts with a skip and no seek, so it relies on the index not having been moved
            // before. Entries missed at the start would show up in the count check below.
            for (std::uint16_t recno = dbase::ndx_skip(db()); recno != 0;
                 recno = dbase::ndx_skip(db())) {
                if (std::optional<Failure> stopped = take(recno)) {
                    return stopped;
                }
            }
        }
        // Writes the last, partly filled batch. It comes before the count check, so the records
        // the index does list are in the output even when one is missing.
        if (std::optional<Failure> stopped = write_batch()) {
            return stopped;
        }
        // Duplicates were refused, so the count is of different records and a lower one proves a
        // gap. That also ends the search: with 5 records and 1, 2, 4, 5 listed, the count is 4 and
        // missing stops at 3. With --find a partial list is expected.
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
        // Tested before the cells are made, so a deleted record left out causes no warnings. In
        // key order it has already been counted as listed.
        if (is_deleted(stored) && !plan_.deleted) {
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
