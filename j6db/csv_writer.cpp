// CSV as RFC 4180 has it: comma-separated fields, lines ending in CR LF, a
// field in double quotes (its quotes doubled) when it holds a comma, a quote
// or a line end. The first line holds the column names. Nothing (an empty
// field) stands for a missing value; truth values are true and false.
#include "j6db/record_writer.h"

namespace j6db {

namespace {

void putField(std::string& out, std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out.append(text);
        return;
    }
    out.push_back('"');
    for (const char c : text) {
        if (c == '"') {
            out.push_back('"');
        }
        out.push_back(c);
    }
    out.push_back('"');
}

class CsvWriter final : public RecordWriter {
  public:
    explicit CsvWriter(std::string& out) : out_(out) {}

    void begin(std::span<const std::string> columns) override {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (i > 0) {
                out_.push_back(',');
            }
            putField(out_, columns[i]);
        }
        out_.append("\r\n");
    }

    void record(std::uint16_t, std::span<const Cell> cells) override {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i > 0) {
                out_.push_back(',');
            }
            if (cells[i].type == Cell::TEXT_VALUE) {
                putField(out_, cells[i].text);
            } else {
                putScalar(out_, cells[i]); // nothing for a missing value
            }
        }
        out_.append("\r\n");
    }

    void end() override {}

  private:
    std::string& out_;
};

} // namespace

std::unique_ptr<RecordWriter> makeCsvWriter(std::string& out) {
    return std::make_unique<CsvWriter>(out);
}

} // namespace j6db
