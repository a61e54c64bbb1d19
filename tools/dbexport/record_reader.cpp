// Runs of records and batches read in file order.
#include "tools/dbexport/record_reader.h"

#include "dbaux/dbase/raw_record.h"

#include <algorithm>
#include <cstring>

namespace dbexport {

namespace {

// A run read takes this much at once; a batch holds this much.
constexpr std::size_t kRunBytes = 64 * 1024;
constexpr std::size_t kBatchBytes = 1024 * 1024;

} // namespace

RecordReader::RecordReader(dbase::DatabaseControl* db)
    : db_(db), record_length_(std::max<std::size_t>(db->m_rec_len, 1)),
      run_records_(std::max<std::size_t>(kRunBytes / record_length_, 1)),
      batch_records_(std::max<std::size_t>(kBatchBytes / record_length_, 1)) {
    // No more than the file holds: a small database needs small buffers.
    run_records_ = std::min<std::size_t>(run_records_, std::max<std::size_t>(db->m_rec_count, 1));
    batch_records_ =
        std::min<std::size_t>(batch_records_, std::max<std::size_t>(db->m_rec_count, 1));
    run_.resize(run_records_ * record_length_);
}

std::span<const std::uint8_t> RecordReader::run_from(std::uint16_t first) {
    const std::size_t count =
        std::min<std::size_t>(run_records_, std::size_t{db_->m_rec_count} - first + 1);
    const std::size_t wanted = count * record_length_;
    const std::size_t got = dbase::db_read_raw(db_, first, count, run_.data());
    if (got != wanted) {
        short_record_ = static_cast<std::uint16_t>(first + got / record_length_);
        return {};
    }
    return std::span<const std::uint8_t>(run_).first(wanted);
}

bool RecordReader::read_batch() {
    if (batch_.size() < wanted_.size() * record_length_) {
        batch_.resize(wanted_.size() * record_length_);
    }
    file_order_.resize(wanted_.size());
    for (std::uint32_t i = 0; i < file_order_.size(); ++i) {
        file_order_[i] = i;
    }
    std::sort(file_order_.begin(), file_order_.end(),
              [this](std::uint32_t a, std::uint32_t b) { return wanted_[a] < wanted_[b]; });
    // Each run starts at the lowest record not yet read and serves every
    // wanted record it covers; it reads only up to the last of them.
    for (std::size_t k = 0; k < file_order_.size();) {
        const std::uint16_t first = wanted_[file_order_[k]];
        std::size_t last_k = k;
        while (last_k + 1 < file_order_.size() &&
               std::size_t{wanted_[file_order_[last_k + 1]]} - first < run_records_) {
            ++last_k;
        }
        const std::size_t count = wanted_[file_order_[last_k]] - first + 1u;
        const std::size_t got = dbase::db_read_raw(db_, first, count, run_.data());
        if (got != count * record_length_) {
            short_record_ = static_cast<std::uint16_t>(first + got / record_length_);
            return false;
        }
        for (; k <= last_k; ++k) {
            const std::uint32_t slot = file_order_[k];
            std::memcpy(batch_.data() + slot * record_length_,
                        run_.data() + (wanted_[slot] - first) * record_length_, record_length_);
        }
    }
    return true;
}

std::span<const std::uint8_t> RecordReader::batch_record(std::size_t i) const {
    return std::span<const std::uint8_t>(batch_).subspan(i * record_length_, record_length_);
}

} // namespace dbexport
