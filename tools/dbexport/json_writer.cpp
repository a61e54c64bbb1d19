// JSON: an object a record, its members named by the columns in column
// order. As one array ("[", the objects one a line with commas, "]"; an
// empty export is "[]"), or one object a line (JSON lines). Nothing is
// written before the first record, so an export that fails before it leaves
// no output, and one that fails after it leaves the array unclosed.
#include "tools/dbexport/record_writer.h"

#include <vector>

namespace dbexport {

namespace {

void put_string(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (byte < 0x20) {
            out.append("\\u00");
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0xF]);
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
}

class JsonWriter final : public RecordWriter {
  public:
    JsonWriter(std::string& out, bool one_a_line) : out_(out), one_a_line_(one_a_line) {}

    void begin(std::span<const std::string> columns) override {
        // Each member's name, quoted, with its colon, made once.
        for (const std::string& column : columns) {
            std::string name;
            put_string(name, column);
            name.append(": ");
            names_.push_back(std::move(name));
        }
    }

    void record(std::span<const Cell> cells) override {
        if (!one_a_line_) {
            out_.append(records_ == 0 ? "[\n" : ",\n");
        }
        ++records_;
        out_.push_back('{');
        for (std::size_t i = 0; i < cells.size() && i < names_.size(); ++i) {
            if (i > 0) {
                out_.append(", ");
            }
            out_.append(names_[i]);
            const Cell& cell = cells[i];
            if (cell.type == Cell::kText) {
                put_string(out_, cell.text);
            } else if (cell.type == Cell::kNull) {
                out_.append("null");
            } else {
                put_scalar(out_, cell);
            }
        }
        out_.push_back('}');
        if (one_a_line_) {
            out_.push_back('\n');
        }
    }

    void end() override {
        if (!one_a_line_) {
            out_.append(records_ == 0 ? "[]\n" : "\n]\n");
        }
    }

  private:
    std::string& out_;
    bool one_a_line_;
    std::vector<std::string> names_;
    std::size_t records_ = 0;
};

} // namespace

std::unique_ptr<RecordWriter> make_json_writer(std::string& out, bool one_a_line) {
    return std::make_unique<JsonWriter>(out, one_a_line);
}

} // namespace dbexport
