// Walking the records in file order or in key order.
#include "j6db/export_walk.h"

#include "common/fetch_ahead.h"
#include "dbase/leaf_entries.h"
#include "dbase/prefix_seek.h"
#include "dbase/raw_record.h"
#include "j6db/record_cells.h"
#include "j6db/record_reader.h"

#include <cstdio>
#include <string>
#include <vector>

namespace j6db {

namespace {

// How far ahead: enough records to cover a wait for memory.
constexpr std::size_t FETCH_AHEAD = 16;

// Made for a single run(): the batch position, the gathered index and the flags start fresh and
// are not reset. It holds references to what exportRecords was given, so it must not outlive that
// call.
class Walk {
  public:
    Walk(const Database& database, const ExportPlan& plan, RecordWriter& writer, Output& out,
         std::FILE* warnings, KeyCheck* keys)
        : database_(database), plan_(plan), writer_(writer), out_(out),
          cells_(database, plan, warnings), reader_(database.control()), keys_(keys) {}

    std::optional<Failure> run() {
        // The column names are committed on their own, before beginRecords(), so a failure here
        // counts as one before the records began.
        writer_.begin(cells_.columnNames());
        if (!out_.commit()) {
            return writeFailure();
        }
        out_.beginRecords();
        std::optional<Failure> stopped = plan_.keyOrder ? inKeyOrder() : inFileOrder();
        if (stopped) {
            return stopped;
        }
        // Reached only when the whole walk succeeded; a stopped walk returns above without the
        // closing text.
        writer_.end();
        if (!out_.commit() || !out_.flush()) {
            return writeFailure();
        }
        return std::nullopt;
    }

  private:
    dbase::DatabaseControl* db() const { return database_.control(); }

    std::optional<Failure> inFileOrder() {
        const std::uint32_t count = db()->m_rec_count;
        // `first` is 32 bits wide though record numbers have 16: after record 65535 it must reach
        // 65536 to end the loop, where a 16-bit counter would wrap to 0. The step is read after
        // the body, so it is the size of the run just written: a run of 40 from record 1 is
        // followed by one from 41.
        for (std::uint32_t first = 1; first <= count; first += reader_.runRecords()) {
            const std::span<const std::uint8_t> run =
                reader_.runFrom(static_cast<std::uint16_t>(first));
            if (run.empty()) {
                return cutShort(reader_.shortRecord());
            }
            const std::size_t length = db()->m_rec_len;
            // Cuts the run into records by length: 300 bytes with records of 100 give i = 0, 1 and
            // 2, standing for records first to first + 2.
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
    std::optional<Failure> writeBatch() {
        // Nothing is gathered when the index has no root, when a find meets no entry, or when the
        // last entry just filled a batch that was written.
        if (reader_.empty()) {
            return std::nullopt;
        }
        if (!reader_.readBatch()) {
            return cutShort(reader_.shortRecord());
        }
        for (std::size_t i = 0; i < reader_.batchSize(); ++i) {
            // Asks for the record 16 places on while this one is being written; the last 16 of a
            // batch have none that far ahead.
            if (i + FETCH_AHEAD < reader_.batchSize()) {
                j6::fetchAhead(reader_.batchRecord(i + FETCH_AHEAD).data());
            }
            const std::uint16_t recno = reader_.batchRecno(i);
            const StoredBytes stored = reader_.batchRecord(i);
            if (keys_ == nullptr || keysComparedWhole_) {
                // nothing to compare, or every key compared already
            } else if (gatheredAll_) {
                // storedKey() counts entries from the start of the index, so the place in the
                // batch is added to the entries of earlier batches.
                keys_->compareStored(gathered_.storedKey(batchStart_ + i), recno, stored);
            } else {
                // Uses the keys that take() kept, one for each record added and in the same order,
                // so the same number finds both key and record.
                keys_->compare(batchStart_ + i, recno, stored);
            }
            if (std::optional<Failure> stopped = record(recno, stored)) {
                return stopped;
            }
        }
        // Moved on only after the loop, which still needs the old start. After a first batch of
        // 500, entry 0 of the next one is key 500.
        batchStart_ += reader_.batchSize();
        reader_.clearBatch();
        return std::nullopt;
    }

    // Takes one of three ways: a find from its first match, the whole index gathered at once, or
    // entry by entry through take(). All end in the same last writeBatch(), and `listed` and
    // listedCount show afterwards whether a record was left out.
    std::optional<Failure> inKeyOrder() {
        // Record numbers start at 1, so slot 0 stays unused: 3 records need slots 0 to 3.
        std::vector<bool> listed(std::size_t{db()->m_rec_count} + 1);
        std::uint32_t listedCount = 0;
        const auto take = [&](std::uint16_t recno) -> std::optional<Failure> {
            // Must come before listed[recno], which has no slot beyond the record count. A recno
            // of 0 does not get here, since it ends the loops that call take().
            if (recno > db()->m_rec_count) {
                return indexDamage("an entry stands for record " + std::to_string(recno) +
                                   ", but " + database_.dataName() + " holds " +
                                   std::to_string(db()->m_rec_count) + " records");
            }
            if (listed[recno]) {
                return indexDamage("record " + std::to_string(recno) + " is listed twice");
            }
            listed[recno] = true;
            ++listedCount;
            // The key has to be kept while the index stands on this entry. By the time the batch
            // is read and compared, the walk has moved on.
            if (keys_ != nullptr) {
                keys_->keepCurrentKey();
            }
            reader_.add(recno);
            // A full batch is written at once to make room for the next entry; the remainder is
            // left to the writeBatch() after the loops.
            return reader_.full() ? writeBatch() : std::nullopt;
        };

        if (dbase::ndxRoot(db()) == 0) {
            // An index without a root lists nothing.
        } else if (plan_.find) {
            // A find meets only the entries it finds; an index gone stale
            // elsewhere (a record renamed from what is sought) would pass
            // unseen, so every key is compared first when the index is sound.
            keysComparedWhole_ = compareEveryKey();
            const char* text = plan_.find->c_str();
            for (std::uint16_t recno = dbase::ndxSeekPrefix(db(), text); recno != 0;
                 recno = dbase::ndx_skip(db())) {
                // 0 is a match. A negative order is passed over and the walk goes on; a positive
                // one means the keys are past the text, and as they ascend no later entry can
                // match.
                const int order = dbase::ndxCurrentPrefixOrder(db(), text);
                if (order > 0) {
                    break;
                }
                if (order == 0) {
                    if (std::optional<Failure> stopped = take(recno)) {
                        return stopped;
                    }
                }
            }
        } else if (reader_.batchHoldsEveryRecord() && gathered_.gather(db(), db()->m_rec_count)) {
            // Every entry at once, each record once and within the count:
            // the batch holds them all.
            gatheredAll_ = true;
            // These entries do not pass through take(), so its bookkeeping is done here for the
            // check on missing records below.
            for (const std::uint16_t recno : gathered_.recnos()) {
                listed[recno] = true;
            }
            reader_.addAll(gathered_.recnos());
            listedCount = static_cast<std::uint32_t>(gathered_.size());
        } else {
            // Taken when one batch cannot hold all records or the index could not be gathered
            // whole. take() then looks at each entry and names the first damage it meets. No seek
            // comes before the first ndx_skip, so the index must still stand at its start.
            for (std::uint16_t recno = dbase::ndx_skip(db()); recno != 0;
                 recno = dbase::ndx_skip(db())) {
                if (std::optional<Failure> stopped = take(recno)) {
                    return stopped;
                }
            }
        }
        // Writes the last, partly filled batch, or the single batch of a gathered index. It runs
        // before the count is checked, so the listed records are written even when one turns out
        // to be missing.
        if (std::optional<Failure> stopped = writeBatch()) {
            return stopped;
        }
        // A find is meant to list only some records, so the count says nothing there.
        if (!plan_.find && listedCount < db()->m_rec_count) {
            std::uint32_t missing = 1;
            // Ends within the table: take() refuses duplicates, so a count below the total leaves
            // at least one slot false. With records 1, 2 and 4 listed out of 4, it stops at 3.
            while (listed[missing]) {
                ++missing;
            }
            return indexDamage("it lists " + std::to_string(listedCount) + " of the " +
                               std::to_string(db()->m_rec_count) + " records of " +
                               database_.dataName() + " (record " + std::to_string(missing) +
                               " is not in it); without the index every record is exported, "
                               "in file order");
        }
        return std::nullopt;
    }

    // Every entry's key with its record, in key order; false, with nothing
    // compared, when the index is not gathered whole or a record cannot be
    // read (the export then meets and tells that as it goes).
    bool compareEveryKey() {
        if (keys_ == nullptr || !keys_->comparing()) {
            return false;
        }
        // A reader of its own, so that reader_ stays empty for the records the find will gather.
        RecordReader every(db());
        if (!every.batchHoldsEveryRecord() || !gathered_.gather(db(), db()->m_rec_count)) {
            return false;
        }
        every.addAll(gathered_.recnos());
        // An index without entries has nothing left to compare, which counts as done.
        if (every.empty()) {
            return true;
        }
        if (!every.readBatch()) {
            return false;
        }
        for (std::size_t i = 0; i < every.batchSize(); ++i) {
            keys_->compareStored(gathered_.storedKey(i), every.batchRecno(i), every.batchRecord(i));
        }
        return true;
    }

    std::optional<Failure> record(std::uint16_t recno, StoredBytes stored) {
        // Deleted records are dropped here, after their entry has been counted and its key
        // compared, so leaving them out does not make the index look incomplete.
        if (isDeleted(stored) && !plan_.deleted) {
            return std::nullopt;
        }
        writer_.record(recno, cells_.make(recno, stored));
        if (!out_.commitRecord()) {
            return writeFailure();
        }
        return std::nullopt;
    }

    Failure cutShort(std::uint16_t recno) const {
        return Failure{EXIT_DAMAGED, database_.dataName() + ": record " + std::to_string(recno) +
                                         " cannot be read whole: the file ends inside it"};
    }

    Failure indexDamage(const std::string& what) const {
        return Failure{EXIT_DAMAGED, database_.indexName() + ": " + what};
    }

    Failure writeFailure() const {
        return Failure{EXIT_DAMAGED, "cannot write the output: " + out_.error()};
    }

    const Database& database_;
    const ExportPlan& plan_;
    RecordWriter& writer_;
    Output& out_;
    RecordCells cells_;
    RecordReader reader_;
    // Null when no keys are to be compared.
    KeyCheck* keys_;
    dbase::LeafEntries gathered_;    // the whole index at once, when it is sound
    bool gatheredAll_ = false;       // the walk follows gathered_
    bool keysComparedWhole_ = false; // a find compared every key before it began
    std::size_t batchStart_ = 0;     // entries taken before the batch
};

} // namespace

std::optional<Failure> exportRecords(const Database& database, const ExportPlan& plan,
                                     RecordWriter& writer, Output& out, std::FILE* warnings,
                                     KeyCheck* keys) {
    return Walk(database, plan, writer, out, warnings, keys).run();
}

} // namespace j6db
