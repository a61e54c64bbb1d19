// Reading records as stored, in large runs and in file order whatever order
// they are wanted in, with memory bounded whatever the size of the file.
//
// An export in key order meets the records scattered over the file; read
// one at a time they would cost a seek and a read each. They are gathered
// instead: up to a batch of record numbers in key order (a batch holds a
// whole data file of dBASE II's size), read in ascending order in runs of
// neighbouring records, and handed out in key order.
#pragma once

#include "common/bulk_buffer.h"
#include "dbase/database.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace j6db {

class RecordReader {
  public:
    explicit RecordReader(dbase::DatabaseControl* db);

    // Records of file order: from record first on, as many as one run holds
    // (at least one). Empty when the file ends inside the run; then
    // shortRecord() tells the first record not read whole.
    std::span<const std::uint8_t> runFrom(std::uint16_t first);
    // How many records a run holds.
    std::size_t runRecords() const { return runRecords_; }

    // Records in the order asked: add record numbers until full(), then
    // readBatch(), then batchRecord(i) for the i-th added.
    bool full() const { return wanted_.size() == batchRecords_; }
    // Whether one batch holds every record of the file, as it does for every
    // data file of dBASE II's size.
    bool batchHoldsEveryRecord() const { return batchRecords_ >= db_->m_rec_count; }
    bool empty() const { return wanted_.empty(); }
    void add(std::uint16_t recno) { wanted_.push_back(recno); }
    void addAll(const std::vector<std::uint16_t>& recnos) {
        wanted_.insert(wanted_.end(), recnos.begin(), recnos.end());
    }
    std::size_t batchSize() const { return wanted_.size(); }
    // False when a record cannot be read whole (shortRecord() tells which).
    bool readBatch();
    std::span<const std::uint8_t> batchRecord(std::size_t i) const {
        const std::size_t at = fromFile_ ? std::size_t{wanted_[i]} - spanFirst_ : i;
        return {batch_.data() + at * recordLength_, recordLength_};
    }
    std::uint16_t batchRecno(std::size_t i) const { return wanted_[i]; }
    void clearBatch() { wanted_.clear(); }

    std::uint16_t shortRecord() const { return shortRecord_; }

  private:
    void reserveBatch(std::size_t bytes);
    bool readSpan();
    bool readScattered();

    dbase::DatabaseControl* db_;
    std::size_t recordLength_;
    std::size_t runRecords_;   // records in one read of the run buffer
    std::size_t batchRecords_; // record numbers gathered before a batch is read
    std::vector<std::uint8_t> run_;
    // The records of a batch: those wanted in the order added, or (fromFile_)
    // every record from spanFirst_ on, as they lie in the file.
    j6::BulkBuffer batch_;
    bool fromFile_ = false;
    std::uint16_t spanFirst_ = 0;
    std::vector<std::uint16_t> wanted_;    // the record numbers added
    std::vector<std::uint32_t> fileOrder_; // indexes into wanted_, by record number
    std::uint16_t shortRecord_ = 0;
};

} // namespace j6db
