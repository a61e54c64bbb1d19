// Request round trips through j6host's library and dbaux, set against bare
// ping-pongs of the link's own mechanism and of the spinning futex hand-over.
#include "bench/table/cpu_pair.h"
#include "bench/table/futex_ping_pong.h"
#include "bench/table/link_round_trip.h"
#include "bench/table/mechanism_ping_pong.h"
#include "bench/table/samples.h"
#include "bench/table/setup.h"
#include "bench/table/table.h"

namespace benchtable {

// Measures all the mechanisms in every round, then builds the rows from medians and from ratios
// within a round. It also leaves the futex median in setup.
void addLinkRows(Setup& setup, Table& table) {
    table.section("Link");
    // The first scan size is the smallest one main sets: 1000 records, or 100 in a smoke run. The
    // lookup throws for a size that has no database, so prepare must have run.
    const BenchDatabase& db = setup.databases.at(setup.scanSizes.front());
    const int rounds = setup.smoke ? 2 : 31;
    const int futexTrips = setup.smoke ? 100 : 20000;
    const int mechanismTrips = setup.smoke ? 100 : 1000;
    // Each pair uses up one record, so the records cap the count: 1000 in a full run, 50 of the
    // 100 in a smoke run.
    const int pairs = std::min(db.records, setup.smoke ? 50 : 1000);

    const CpuPair cpus;
    FutexPingPong futex;
    FutexPingPong sleeping(0);
    MechanismPingPong mechanism;
    LinkRoundTrip link(setup.programs + "/dbaux", db);
    // A peer that did not start has no positive process id; it is passed over here so that the
    // check below can report it.
    for (const pid_t other : {futex.peer(), sleeping.peer(), mechanism.peer(), link.dbaux()}) {
        if (other > 0 && cpus.pinned() && !cpus.pinToOther(other)) {
            table.failed("request round trip", "the other side could not be pinned");
            return;
        }
    }
    if (!futex.started() || !sleeping.started() || !mechanism.started() || !link.error().empty()) {
        table.failed("request round trip",
                     link.error().empty() ? "a peer could not start" : link.error());
        return;
    }
    std::vector<double> futexTimes, sleepingTimes, mechanismTimes, skips, reads, perRequest;
    // Each round adds one entry to every list, so the same index means the same round throughout.
    // The paired ratios depend on this; an entry left out of one list would shift its later rounds
    // against the others.
    for (int round = 0; round < rounds; ++round) {
        futexTimes.push_back(futex.roundTrip(futexTrips));
        sleepingTimes.push_back(sleeping.roundTrip(mechanismTrips));
        mechanismTimes.push_back(mechanism.roundTrip(mechanismTrips));
        const LinkRoundTrip::Times times = link.measure(pairs);
        skips.push_back(times.skip);
        reads.push_back(times.read);
        // The mean of the two requests: a skip of 4 µs and a read of 6 µs count as 5 µs.
        perRequest.push_back((times.skip + times.read) / 2);
    }
    // A failed measure returns zero times, and these are already in the lists, so the error must
    // be checked before a median is taken. The rounds after a failure send no more requests.
    if (!link.error().empty()) {
        table.failed("request round trip", link.error());
        return;
    }
    setup.futexRoundTrip = median(futexTimes);
    table.note(cpus.pinned()
                   ? "The link rows run this side on processor " + std::to_string(cpus.host()) +
                         " and the other side on " + std::to_string(cpus.other()) + "."
                   : "The link rows could not pin their two sides.");
    const std::string futexText = "spinning futex ping-pong, " + duration(setup.futexRoundTrip);
    const std::string mechanismText =
        "bare ping-pong of the link's mechanism, " + duration(median(mechanismTimes));

    // A skip of 12 µs in a round whose futex trip took 5 µs gives 2.4 for that round, within the
    // limit of 3.
    const double skipRatio = pairedRatio(skips, futexTimes);
    const double readRatio = pairedRatio(reads, futexTimes);
    table.add({"request round trip: skip", duration(median(skips)), futexText, ratio(skipRatio),
               atMost(skipRatio, 3, "at most 3x")});
    table.add({"request round trip: read of 5 fields", duration(median(reads)), futexText,
               ratio(readRatio), atMost(readRatio, 3, "at most 3x")});
    const double pairRatio = pairedRatio(perRequest, futexTimes);
    table.add({"request round trip: a skip and a read, per request", duration(median(perRequest)),
               futexText, ratio(pairRatio), atMost(pairRatio, 3, "at most 3x")});
    // This row and the two after it are for comparison only and carry no limit.
    table.add({"request round trip: skip",
               duration(median(skips)),
               mechanismText,
               ratio(pairedRatio(skips, mechanismTimes)),
               {}});
    table.add({"bare ping-pong of the link's mechanism",
               duration(median(mechanismTimes)),
               futexText,
               ratio(pairedRatio(mechanismTimes, futexTimes)),
               {}});
    table.add({"futex ping-pong that sleeps at once",
               duration(median(sleepingTimes)),
               futexText,
               ratio(pairedRatio(sleepingTimes, futexTimes)),
               {}});

    // The 10 ms limit is the same for both waits: 1% of the full second, but 10% of the 0.1 s in a
    // smoke run.
    const double idle = link.idleProcessorSeconds(setup.smoke ? 0.1 : 1.0);
    if (idle < 0) {
        table.failed("dbaux's processor time while idle", "its schedstat could not be read");
    } else {
        table.add({std::string("dbaux's processor time while the host sends nothing for ") +
                       (setup.smoke ? "0.1 s" : "1 s"),
                   duration(idle), "", "", below(idle, 0.01, "asleep (under 10 ms)")});
    }
}

} // namespace benchtable
