// What a check of the database files found: one value a fault (or a note on
// something dBASE II does not write but readers take correctly), with the
// record or node it is about, so that every caller can tell it in its own
// words or hand it to a script.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace dbase {

struct CheckFinding {
    enum Severity : std::uint8_t {
        FAULT, // the files are not what dBASE II and dbaux need
        NOTE,  // unusual but read correctly, or something the check could not judge
    };
    Severity severity = FAULT;
    std::string kind;         // a short stable word for scripts ("count-too-high")
    std::uint32_t record = 0; // the record it is about; 0 for none
    std::uint32_t node = 0;   // the index node it is about; 0 for none
    std::string message;      // plain words, without the file's name
};

// Findings as a check gathers them: of each kind the first few are kept
// whole, the rest only counted (a file damaged throughout would otherwise
// give one line a record), and told at the end by one finding of the kind.
class FindingList {
  public:
    static constexpr std::size_t KEPT_OF_A_KIND = 20;

    void add(CheckFinding finding);
    void fault(std::string kind, std::string message, std::uint32_t record = 0,
               std::uint32_t node = 0);
    void note(std::string kind, std::string message, std::uint32_t record = 0,
              std::uint32_t node = 0);
    // The findings, with one more of each kind that had more than were kept.
    std::vector<CheckFinding> take();

  private:
    std::vector<CheckFinding> kept_;
    std::map<std::string, std::size_t> counts_;
};

bool hasFaults(const std::vector<CheckFinding>& findings);

} // namespace dbase
