// Runs of records and batches read in file order.
#include "j6db/record_reader.h"

#include "dbase/raw_record.h"

#include <algorithm>
#include <cstring>

namespace j6db {

namespace {

// A run read takes this much at once. A batch holds up to this much: every
// data file dBASE II makes (65,535 records of at most 1,000 bytes) fits in
// one, so that a key-order export reads the data file once, in runs; only a
// larger file is read in several batches, each of which spans the file.
constexpr std::size_t RUN_BYTES = 64 * 1024;
constexpr std::size_t BATCH_BYTES = 64 * 1024 * 1024;

} // namespace

RecordReader::RecordReader(dbase::DatabaseControl* db)
    : db_(db), recordLength_(std::max<std::size_t>(db->m_rec_len, 1)),
      runRecords_(std::max<std::size_t>(RUN_BYTES / recordLength_, 1)),
      batchRecords_(std::max<std::size_t>(BATCH_BYTES / recordLength_, 1)) {
    // No more than the file holds: a small database needs small buffers.
    runRecords_ = std::min<std::size_t>(runRecords_, std::max<std::size_t>(db->m_rec_count, 1));
    batchRecords_ = std::min<std::size_t>(batchRecords_, std::max<std::size_t>(db->m_rec_count, 1));
    run_.resize(runRecords_ * recordLength_);
}

std::span<const std::uint8_t> RecordReader::runFrom(std::uint16_t first) {
    const std::size_t count =
        std::min<std::size_t>(runRecords_, std::size_t{db_->m_rec_count} - first + 1);
    const std::size_t wanted = count * recordLength_;
    const std::size_t got = dbase::dbReadRaw(db_, first, count, run_.data());
    if (got != wanted) {
        shortRecord_ = static_cast<std::uint16_t>(first + got / recordLength_);
        return {};
    }
    return std::span<const std::uint8_t>(run_).first(wanted);
}

// Left unfilled: every byte handed out is read into it first.
void RecordReader::reserveBatch(std::size_t bytes) {
    if (batch_.size() < bytes) {
        batch_ = j6::BulkBuffer(bytes);
    }
}

bool RecordReader::readBatch() {
    fromFile_ = wanted_.size() * 2 >= db_->m_rec_count;
    return fromFile_ ? readSpan() : readScattered();
}

// Most of the file is wanted: the records from the lowest wanted to the
// highest are read as they lie, in runs, and handed out from there.
bool RecordReader::readSpan() {
    const auto [lowest, highest] = std::minmax_element(wanted_.begin(), wanted_.end());
    spanFirst_ = *lowest;
    const std::size_t count = std::size_t{*highest} - spanFirst_ + 1;
    reserveBatch(count * recordLength_);
    for (std::size_t done = 0; done < count;) {
        const std::size_t part = std::min(runRecords_, count - done);
        const auto first = static_cast<std::uint16_t>(spanFirst_ + done);
        const std::size_t got =
            dbase::dbReadRaw(db_, first, part, batch_.data() + done * recordLength_);
        if (got != part * recordLength_) {
            shortRecord_ = static_cast<std::uint16_t>(first + got / recordLength_);
            return false;
        }
        done += part;
    }
    return true;
}

// A few records scattered over the file: in ascending order (a counting
// sort over the record numbers), each run starting at the lowest record not
// yet read and serving every wanted record it covers.
bool RecordReader::readScattered() {
    reserveBatch(wanted_.size() * recordLength_);
    std::vector<std::uint32_t> starts(std::size_t{db_->m_rec_count} + 2, 0);
    for (const std::uint16_t recno : wanted_) {
        ++starts[std::size_t{recno} + 1];
    }
    for (std::size_t r = 1; r < starts.size(); ++r) {
        starts[r] += starts[r - 1];
    }
    fileOrder_.resize(wanted_.size());
    for (std::uint32_t i = 0; i < wanted_.size(); ++i) {
        fileOrder_[starts[wanted_[i]]++] = i;
    }
    for (std::size_t k = 0; k < fileOrder_.size();) {
        const std::uint16_t first = wanted_[fileOrder_[k]];
        std::size_t lastK = k;
        while (lastK + 1 < fileOrder_.size() &&
               std::size_t{wanted_[fileOrder_[lastK + 1]]} - first < runRecords_) {
            ++lastK;
        }
        const std::size_t count = wanted_[fileOrder_[lastK]] - first + 1u;
        const std::size_t got = dbase::dbReadRaw(db_, first, count, run_.data());
        if (got != count * recordLength_) {
            shortRecord_ = static_cast<std::uint16_t>(first + got / recordLength_);
            return false;
        }
        for (; k <= lastK; ++k) {
            const std::uint32_t slot = fileOrder_[k];
            std::memcpy(batch_.data() + slot * recordLength_,
                        run_.data() + (wanted_[slot] - first) * recordLength_, recordLength_);
        }
    }
    return true;
}

} // namespace j6db
