// Runs of records and batches read in file order.
#include "j6db/record_reader.h"

#include "dbase/raw_record.h"

#include <algorithm>
#include <cstring>

namespace j6db {

namespace {

// A run read takes this much at once; a batch holds this much.
constexpr std::size_t RUN_BYTES = 64 * 1024;
constexpr std::size_t BATCH_BYTES = 1024 * 1024;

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

bool RecordReader::readBatch() {
    if (batch_.size() < wanted_.size() * recordLength_) {
        batch_.resize(wanted_.size() * recordLength_);
    }
    fileOrder_.resize(wanted_.size());
    for (std::uint32_t i = 0; i < fileOrder_.size(); ++i) {
        fileOrder_[i] = i;
    }
    std::sort(fileOrder_.begin(), fileOrder_.end(),
              [this](std::uint32_t a, std::uint32_t b) { return wanted_[a] < wanted_[b]; });
    // Each run starts at the lowest record not yet read and serves every
    // wanted record it covers; it reads only up to the last of them.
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

std::span<const std::uint8_t> RecordReader::batchRecord(std::size_t i) const {
    return std::span<const std::uint8_t>(batch_).subspan(i * recordLength_, recordLength_);
}

} // namespace j6db
