// Rows of an import into the records of a new data file: columns matched
// to fields by name (case-blind; _deleted sets the deletion mark), each
// value checked and put in its stored form (dbase/stored_value.h). A fault
// names the line and the field; the records are written only when there is
// none.
#pragma once

#include "dbase/data_file_writer.h"
#include "j6db/import_input.h"

#include <cstdint>
#include <vector>

namespace j6db {

class RecordBuilder final : public RowSink {
  public:
    // The faults kept before the reading stops.
    static constexpr std::size_t MOST_FAULTS = 20;

    // truncate: cut texts longer than their field instead of refusing them.
    RecordBuilder(const std::vector<dbase::NewField>& fields, bool truncate);

    std::optional<InputFault> column(std::size_t line, std::string_view name) override;
    bool row(std::size_t line, std::span<const InputValue> values) override;

    const std::vector<InputFault>& faults() const { return faults_; }
    // Whether the reading stopped at MOST_FAULTS or at the record limit.
    bool stoppedEarly() const { return stoppedEarly_; }
    std::uint16_t recordCount() const { return static_cast<std::uint16_t>(count_); }
    const std::vector<std::uint8_t>& records() const { return records_; }
    std::size_t truncatedTexts() const { return truncated_; }

  private:
    static constexpr std::size_t DELETED_COLUMN = static_cast<std::size_t>(-1);

    void store(std::size_t line, std::size_t field, const InputValue& value,
               std::span<std::uint8_t> bytes);
    void storeMark(std::size_t line, const InputValue& value, std::uint8_t& mark);
    void fault(std::size_t line, const std::string& column, std::string message);

    const std::vector<dbase::NewField>& fields_;
    bool truncate_;
    std::vector<std::size_t> offsets_; // of each field in a record
    std::size_t recordLength_;
    std::vector<std::uint8_t> blankRecord_;
    std::vector<std::size_t> fieldOfColumn_; // DELETED_COLUMN for _deleted
    std::vector<std::string> columnNames_;
    std::vector<std::uint8_t> text_; // a value in code page 437
    std::vector<std::uint8_t> records_;
    std::size_t count_ = 0;
    std::size_t truncated_ = 0;
    std::vector<InputFault> faults_;
    bool stoppedEarly_ = false;
};

} // namespace j6db
