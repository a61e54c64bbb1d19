// JSON: an object a record, its members named by the columns in column
// order. As one array ("[", the objects one a line with commas, "]"; an
// empty export is "[]"), or one object a line (JSON lines). Nothing is
// written before the first record, so an export that fails before it leaves
// no output, and one that fails after it leaves the array unclosed.
#include "j6db/record_writer.h"

#include <vector>

namespace j6db {

namespace {

void putString(std::string& out, std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    out.push_back('"');
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (byte < 0x20) {
            out.append("\\u00");
            out.push_back(HEX[byte >> 4]);
            out.push_back(HEX[byte & 0xF]);
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
}

class JsonWriter final : public RecordWriter {
  public:
    JsonWriter(std::string& out, bool onePerLine) : out_(out), onePerLine_(onePerLine) {}

    void begin(std::span<const std::string> columns) override {
        // Each member's name, quoted, with its colon, made once.
        for (const std::string& column : columns) {
            std::string name;
            putString(name, column);
            name.append(": ");
            names_.push_back(std::move(name));
        }
    }

    void record(std::uint16_t, std::span<const Cell> cells) override {
        if (!onePerLine_) {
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
            if (cell.type == Cell::TEXT_VALUE) {
                putString(out_, cell.text);
            } else if (cell.type == Cell::NULL_VALUE) {
                out_.append("null");
            } else {
                putScalar(out_, cell);
            }
        }
        out_.push_back('}');
        if (onePerLine_) {
            out_.push_back('\n');
        }
    }

    void end() override {
        if (!onePerLine_) {
            out_.append(records_ == 0 ? "[]\n" : "\n]\n");
        }
    }

  private:
    std::string& out_;
    bool onePerLine_;
    std::vector<std::string> names_;
    std::size_t records_ = 0;
};

} // namespace

std::unique_ptr<RecordWriter> makeJsonWriter(std::string& out, bool onePerLine) {
    return std::make_unique<JsonWriter>(out, onePerLine);
}

} // namespace j6db
