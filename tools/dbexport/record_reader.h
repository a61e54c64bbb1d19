// Reading records as stored, in large runs and in file order whatever order
// they are wanted in, with memory bounded whatever the size of the file.
//
// An export in key order meets the records scattered over the file; read
// one at a time they would cost a seek and a read each. They are gathered
// instead: up to a batch of record numbers in key order, read in ascending
// order in runs of neighbouring records, and handed out in key order.
#pragma once

#include "dbaux/dbase/database.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace dbexport {

class RecordReader {
  public:
    explicit RecordReader(dbase::DatabaseControl* db);

    // Records of file order: from record first on, as many as one run holds
    // (at least one). Empty when the file ends inside the run; then
    // short_record() tells the first record not read whole.
    std::span<const std::uint8_t> run_from(std::uint16_t first);
    // How many records a run holds.
    std::size_t run_records() const { return run_records_; }

    // Records in the order asked: add record numbers until full(), then
    // read_batch(), then batch_record(i) for the i-th added.
    bool full() const { return wanted_.size() == batch_records_; }
    bool empty() const { return wanted_.empty(); }
    void add(std::uint16_t recno) { wanted_.push_back(recno); }
    std::size_t batch_size() const { return wanted_.size(); }
    // False when a record cannot be read whole (short_record() tells which).
    bool read_batch();
    std::span<const std::uint8_t> batch_record(std::size_t i) const;
    std::uint16_t batch_recno(std::size_t i) const { return wanted_[i]; }
    void clear_batch() { wanted_.clear(); }

    std::uint16_t short_record() const { return short_record_; }

  private:
    dbase::DatabaseControl* db_;
    std::size_t record_length_;
    std::size_t run_records_;   // records in one read of the run buffer
    std::size_t batch_records_; // record numbers gathered before a batch is read
    std::vector<std::uint8_t> run_;
    std::vector<std::uint8_t> batch_;       // batch_records_ records, in the order added
    std::vector<std::uint16_t> wanted_;     // the record numbers added
    std::vector<std::uint32_t> file_order_; // indexes into wanted_, by record number
    std::uint16_t short_record_ = 0;
};

} // namespace dbexport
