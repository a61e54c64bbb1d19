#include "dbaux/commands.h"

#include "common/ascii_case.h"
#include "common/le_bytes.h"
#include "dbase/database.h"
#include "dbaux/data_segment.h"
#include "dbaux/exit_status.h"
#include "dbaux/fatal_report.h"
#include "dbaux/nonfatal_report.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace dbaux {

namespace {

constexpr std::size_t ARG_SIZE = 80; // every argument: at most 79 characters and a NUL
constexpr std::size_t KEY_SIZE = 3 * (ARG_SIZE - 1) + 1;

using ArgBuffer = std::array<std::uint8_t, ARG_SIZE>;

const char* text(const ArgBuffer& b) {
    return reinterpret_cast<const char*>(b.data());
}

// Stores one of the constant result texts (data_segment_layout) in slot 1.
void answer(Program& p, layout::RecordField text) {
    p.link.store_result(1, block::TYPE_STRING, data::offsetOf(text));
}

// Fetches argument n as a string; on a code, makes it the request's status.
bool fetchString(Program& p, int n, ArgBuffer& buffer) {
    const std::uint8_t status = p.link.fetch_arg(n, block::TYPE_STRING, buffer);
    if (status != block::STATUS_OK) {
        p.link.set_status(status);
        return false;
    }
    return true;
}

// name followed by extension, into a name slot of the control block.
void setFileName(char (&slot)[dbase::NAME_SLOT], const ArgBuffer& name, const char* extension) {
    std::memset(slot, 0, sizeof slot);
    const std::size_t length = std::strlen(text(name)); // at most 79: it fits with ".DBF"
    std::memcpy(slot, text(name), length);
    std::memcpy(slot + length, extension, std::strlen(extension));
}

// The single-precision value nearest to d. A value beyond the largest single
// gives an infinity, as the conversion gives on IEEE hardware; the range is
// handled here because out-of-range conversion is not defined in C++.
float toSingle(double d) {
    const double limit = static_cast<double>(FLT_MAX) + std::ldexp(1.0, 103); // half an ulp on
    if (std::isfinite(d) && std::fabs(d) >= limit) {
        return d < 0 ? -HUGE_VALF : HUGE_VALF;
    }
    return static_cast<float>(d);
}

// The results of a "read", made in dbaux's own memory before any of them is
// written into the area. The value buffers' cache lines are held by the
// shell, which read the last values: written together at the end, the lines
// are taken from it all at once, where writes spread over the matching of
// the fields would each wait for the one before.
class ReadResults {
  public:
    // Where the value of the next field found is made. There is at most one
    // value a slot: fetch_arg refuses the arguments beyond the last slot.
    std::span<std::uint8_t, data::VALUE_BUFFER_SIZE> next() {
        assert(count_ < values_.size());
        return values_[count_];
    }
    // The value made last is the result of argument `slot`.
    void keep(int slot, std::uint8_t type) {
        kept_[count_] = Kept{slot, type};
        ++count_;
    }
    // Writes each value into the value buffer of its argument and stores its
    // result, in the order they were made.
    void store(HostLink& link) const {
        for (std::size_t k = 0; k < count_; ++k) {
            const std::uint16_t buffer =
                data::valueBuffer(static_cast<std::size_t>(kept_[k].slot - 1));
            std::copy(values_[k].begin(), values_[k].end(), link.data().begin() + buffer);
        }
        for (std::size_t k = 0; k < count_; ++k) {
            link.store_result(kept_[k].slot, kept_[k].type,
                              data::valueBuffer(static_cast<std::size_t>(kept_[k].slot - 1)));
        }
    }

  private:
    struct Kept {
        int slot;
        std::uint8_t type;
    };
    std::array<std::array<std::uint8_t, data::VALUE_BUFFER_SIZE>, data::VALUE_BUFFER_COUNT> values_;
    std::array<Kept, data::VALUE_BUFFER_COUNT> kept_;
    std::size_t count_ = 0;
};

// Whether a field's name, up to its NUL, is `name`.
bool sameName(const decltype(dbase::FieldEntry::m_name)& fieldName, std::string_view name) {
    if (name.size() > sizeof fieldName) {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (fieldName[i] != name[i]) {
            return false;
        }
    }
    return name.size() == sizeof fieldName || fieldName[name.size()] == 0;
}

HostLink* fatalLink = nullptr;

void fatalHook(const char* message) {
    fatalReport(*fatalLink, message);
    // Only a test port comes back from the end of the program.
    std::_Exit(EXIT_FATAL & 0xFF);
}

} // namespace

void prepareDataSegment(HostLink& link) {
    const auto data = link.data();
    std::memset(data.data(), 0, data.size());
    link.putDataText(data_segment_layout::TEXT_OK, "ok");
    link.putDataText(data_segment_layout::TEXT_NOT_FOUND, "not found");
    link.putDataText(data_segment_layout::TEXT_CLOSE_ERROR, "close error");
    link.putDataText(data_segment_layout::TEXT_END_OF_FILE, "end of file");
}

void installFatalReport(HostLink& link) {
    fatalLink = &link;
    dbase::setFatalHook(fatalHook);
}

void init_commands(Program& p) {
    CommandTable& t = p.commands;
    t.register_command("open", 0, cmd_open);
    t.register_command("close", 1, cmd_close);
    t.register_command("read", 2, cmd_read);
    t.register_command("skip", 3, cmd_skip);
    t.register_command("findwine", 4, cmd_findwine);

    DatabaseState& s = p.database;
    if (s.db != nullptr) {
        // A second initialise: the block it replaces is closed and released.
        end_commands(p);
    }
    dbase::DatabaseControl* db = nullptr;
    if (!dbase::db_create(&db)) {
        dbase::db_free(db); // a block made without its index header
        db = nullptr;
        p.link.set_status(block::STATUS_NO_DATABASE);
    }
    s.db = db;
    s.currentRecord = 0;
    s.open = 0;
}

void end_commands(Program& p) {
    DatabaseState& s = p.database;
    if (s.db != nullptr && s.open) {
        dbase::db_close(s.db);
    }
    dbase::db_free(s.db);
    s.db = nullptr;
    s.open = 0;
}

void nonfatal_error(Program& p) {
    const std::uint8_t code =
        p.database.db != nullptr ? p.database.db->m_error : std::uint8_t{dbase::ERR_ALLOC};
    p.link.putDataText(data_segment_layout::REPORT_TEXT, nonfatalReportText(code));
    p.link.show_text(data::offsetOf(data_segment_layout::REPORT_TEXT));
}

void cmd_open(Program& p) {
    ArgBuffer dataName{}, indexName{};
    if (!fetchString(p, 1, dataName) || !fetchString(p, 2, indexName)) {
        return;
    }
    DatabaseState& s = p.database;
    if (s.db == nullptr) {
        nonfatal_error(p);
        answer(p, data_segment_layout::TEXT_NOT_FOUND);
        return;
    }
    if (s.open) {
        // The open database is closed first, so its files are not left open.
        dbase::db_close(s.db);
        s.open = 0;
    }
    setFileName(s.db->m_data_name, dataName, ".DBF");
    setFileName(s.db->m_index_name, indexName, ".NDX");
    s.db->m_use_index = 1;
    s.db->m_mem_reserve = dbase::DEFAULT_MEM_RESERVE;
    if (dbase::db_open(s.db)) {
        answer(p, data_segment_layout::TEXT_OK);
        s.open = 1;
    } else {
        nonfatal_error(p);
        answer(p, data_segment_layout::TEXT_NOT_FOUND);
    }
}

void cmd_close(Program& p) {
    DatabaseState& s = p.database;
    if (s.db == nullptr || !s.open) {
        answer(p, data_segment_layout::TEXT_CLOSE_ERROR);
        return;
    }
    if (dbase::db_close(s.db)) {
        answer(p, data_segment_layout::TEXT_OK);
        s.open = 0;
    } else {
        answer(p, data_segment_layout::TEXT_CLOSE_ERROR);
    }
}

void cmd_skip(Program& p) {
    DatabaseState& s = p.database;
    s.currentRecord = s.db != nullptr && s.open ? dbase::ndx_skip(s.db) : 0;
    answer(p, s.currentRecord != 0 ? data_segment_layout::TEXT_OK
                                   : data_segment_layout::TEXT_END_OF_FILE);
}

void cmd_findwine(Program& p) {
    ArgBuffer parts[3]{};
    for (int i = 0; i < 3; ++i) {
        if (!fetchString(p, i + 1, parts[i])) {
            return;
        }
    }
    char key[KEY_SIZE] = {};
    for (const ArgBuffer& part : parts) {
        std::strcat(key, text(part));
    }
    DatabaseState& s = p.database;
    if (s.db == nullptr) {
        answer(p, data_segment_layout::TEXT_NOT_FOUND);
        return;
    }
    const std::uint16_t root = s.open ? dbase::ndxRoot(s.db) : 0;
    if (root == 0) {
        s.db->m_error = dbase::ERR_INDEX_FILE;
        nonfatal_error(p);
        answer(p, data_segment_layout::TEXT_NOT_FOUND);
        return;
    }
    s.currentRecord = dbase::ndx_find(s.db, root, key);
    answer(p, s.currentRecord != 0 ? data_segment_layout::TEXT_OK
                                   : data_segment_layout::TEXT_NOT_FOUND);
}

void cmd_read(Program& p) {
    DatabaseState& s = p.database;
    if (s.db == nullptr || !s.open || !dbase::db_read(s.db, s.currentRecord)) {
        return;
    }
    ReadResults results;
    const int count = p.link.get_arg_count();
    for (int i = 1; i <= count; ++i) {
        ArgBuffer name{};
        if (!fetchString(p, i, name)) {
            break; // results stored for earlier names stay
        }
        const int type = match_field(p, reinterpret_cast<char*>(name.data()), results.next());
        if (type != 0) {
            results.keep(i, static_cast<std::uint8_t>(type));
        }
    }
    results.store(p.link);
}

int match_field(Program& p, char* name, std::span<std::uint8_t, 80> out) {
    dbase::make_upper(name);
    dbase::DatabaseControl* db = p.database.db;
    if (db == nullptr) {
        return 0;
    }
    const std::string_view wanted(name);
    for (int i = 0; i < db->m_field_count && i < dbase::MAX_FIELDS; ++i) {
        dbase::FieldEntry& f = db->m_fields[i];
        if (!sameName(f.m_name, wanted)) {
            continue;
        }
        switch (f.m_type) {
        case 'L': {
            std::fill(out.begin(), out.end(), 0);
            const char c = ascii::upper(static_cast<char>(f.m_value[0]));
            // T or Y is 1; F, N and anything else (? for a value never set) 0.
            le::put16(out, 0, c == 'T' || c == 'Y' ? 1 : 0);
            return block::TYPE_INT16;
        }
        case 'N':
            std::fill(out.begin(), out.end(), 0);
            le::put32(out, 0, std::bit_cast<std::uint32_t>(toSingle(dbase::fieldNumber(f))));
            return block::TYPE_REAL;
        case 'C': {
            auto* value = reinterpret_cast<char*>(f.m_value);
            std::size_t length = ::strnlen(value, sizeof f.m_value);
            while (length > 0 && value[length - 1] == ' ') {
                value[--length] = 0;
            }
            std::fill(out.begin(), out.end(), 0);
            // A text longer than the 79 characters of a value buffer keeps its
            // first 79.
            std::memcpy(out.data(), value, std::min(length, out.size() - 1));
            return block::TYPE_STRING;
        }
        default:
            break;
        }
    }
    return 0;
}

} // namespace dbaux
