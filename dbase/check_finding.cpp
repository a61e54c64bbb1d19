/*
 * Gathers a check's findings, keeping a limited number of each kind and folding the surplus into
 * one closing line. fault and note both go through add, which counts by kind; take reads those
 * counts, hands the list over and leaves the collector empty.
 */
#include "dbase/check_finding.h"

#include <algorithm>

namespace dbase {

void FindingList::add(CheckFinding finding) {
    // Dropped findings are counted too: 25 of a kind keep 20 and end in "and 5 more like the
    // above".
    if (++counts_[finding.kind] <= KEPT_OF_A_KIND) {
        kept_.push_back(std::move(finding));
    }
}

void FindingList::fault(std::string kind, std::string message, std::uint32_t record,
                        std::uint32_t node) {
    add({CheckFinding::FAULT, std::move(kind), record, node, std::move(message)});
}

void FindingList::note(std::string kind, std::string message, std::uint32_t record,
                       std::uint32_t node) {
    add({CheckFinding::NOTE, std::move(kind), record, node, std::move(message)});
}

std::vector<CheckFinding> FindingList::take() {
    std::vector<CheckFinding> out = std::move(kept_);
    for (const auto& counted : counts_) {
        const std::string& kind = counted.first;
        const std::size_t count = counted.second;
        if (count > KEPT_OF_A_KIND) {
            // This search cannot fail, as a count over the limit means findings of that kind were
            // kept.
            const auto first = std::find_if(out.begin(), out.end(),
                                            [&](const CheckFinding& f) { return f.kind == kind; });
            out.push_back(
                {first->severity, kind, 0, 0,
                 "and " + std::to_string(count - KEPT_OF_A_KIND) + " more like the above"});
        }
    }
    kept_.clear();
    counts_.clear();
    return out;
}

bool hasFaults(const std::vector<CheckFinding>& findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const CheckFinding& f) { return f.severity == CheckFinding::FAULT; });
}

} // namespace dbase
