/*
 * Runs the two programs in shared rounds and reduces the times to one table row. The ratio judged
 * against the goal is the median of the per-round ratios, so it can differ from the quotient of
 * the two medians shown.
 */
#include "bench/table/process_comparison.h"

#include "bench/table/samples.h"

namespace benchtable {

void compareProcesses(const Setup& setup, Table& table, const std::string& name,
                      const ProcessPlan& ours, const std::string& otherName,
                      const ProcessPlan& other, double goal, const std::string& goalText) {
    const Rounds rounds = runRounds({ours, other}, setup.runs);
    if (!rounds.error.empty()) {
        table.failed(name, rounds.error);
        return;
    }
    const double speed = pairedRatio(rounds.seconds[0], rounds.seconds[1]);
    table.add({name, duration(median(rounds.seconds[0])),
               otherName + ", " + duration(median(rounds.seconds[1])), ratio(speed),
               atMost(speed, goal, goalText)});
}

} // namespace benchtable
