#!/usr/bin/env bash
# The long fuzz run: builds the fuzz targets and fuzzes one or every target for
# MINUTES with several workers, going on from the corpus kept by earlier runs.
#
#   scripts/fuzz-long.sh TARGET|all MINUTES
#
# TARGET is one of the fuzz targets in tests/fuzz/ (config_load, config_text,
# database_check, dbase, j6db_export, j6db_import, key_expression, link_request,
# script_line: each NAME_fuzz.cpp there). Each run
#   - builds build-fuzz-long/ (clang, the fuzz build) and the generated seeds,
#   - runs libFuzzer jobs (-jobs/-workers) on J6_FUZZ_WORKERS workers (default
#     6, or fewer on a smaller machine), going on past crashes, timeouts and
#     out-of-memory inputs and keeping every one of them as an artifact,
#   - minimises the grown corpus (-merge=1) and keeps it for the next run,
#   - appends a line to the run record and prints this run's executions,
#     coverage and findings, and the executions of every recorded run.
#
# Everything it keeps lives outside the tree, in J6_FUZZ_HOME (default
# ~/.cache/j6tools-fuzz):
#   TARGET/corpus/      the minimised corpus, the starting point of the next run
#   TARGET/artifacts/   crash-*, timeout-*, oom-*, leak-* inputs, never deleted
#   logs/               per target and run, the libFuzzer log and the jobs' logs
#   runs.tsv            one line per target and run (see the header line):
#                       its commit, minutes asked, workers, cores, executions,
#                       coverage, corpus, new artifacts and seconds fuzzed
# The corpus starts from the generated seeds, the committed regression inputs
# (tests/fuzz/regressions/TARGET/) and the committed snapshot of a minimised
# corpus (tests/fuzz/corpus/TARGET/); all three are read by every run. The
# snapshot is refreshed by hand: scripts/fuzz-long.sh --snapshot copies the
# kept corpora into the tree.
set -uo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Every fuzz target: each tests/fuzz/NAME_fuzz.cpp builds NAME_fuzz.
targets_all=()
for source in "$top"/tests/fuzz/*_fuzz.cpp; do
    name=$(basename "$source" _fuzz.cpp)
    targets_all+=("$name")
done

usage() {
    echo "usage: scripts/fuzz-long.sh TARGET|all MINUTES" >&2
    echo "       scripts/fuzz-long.sh --snapshot" >&2
    echo "  TARGET: ${targets_all[*]}" >&2
    exit 2
}
home=${J6_FUZZ_HOME:-${XDG_CACHE_HOME:-$HOME/.cache}/j6tools-fuzz}

# scripts/fuzz-long.sh --snapshot: the kept corpora into tests/fuzz/corpus/,
# each that stays within 1 MiB (a larger one stays outside the tree only).
if [ $# -eq 1 ] && [ "$1" = --snapshot ]; then
    for target in "${targets_all[@]}"; do
        [ -d "$home/$target/corpus" ] || continue
        rm -rf "$top/tests/fuzz/corpus/$target"
        size=$(du -sb "$home/$target/corpus" | cut -f1)
        if [ "$size" -gt 1048576 ]; then
            echo "$target: $size bytes, more than 1 MiB: not copied"
            continue
        fi
        mkdir -p "$top/tests/fuzz/corpus"
        cp -r "$home/$target/corpus" "$top/tests/fuzz/corpus/$target" || exit 1
        echo "$target: $(find "$top/tests/fuzz/corpus/$target" -type f | wc -l) files," \
            "$(du -sb "$top/tests/fuzz/corpus/$target" | cut -f1) bytes"
    done
    exit 0
fi
[ $# -eq 2 ] || usage
[[ $2 =~ ^[0-9]+$ ]] && [ "$2" -gt 0 ] || usage
minutes=$2
if [ "$1" = all ]; then
    targets=("${targets_all[@]}")
else
    case " ${targets_all[*]} " in *" $1 "*) targets=("$1") ;; *) usage ;; esac
fi

cores=$(nproc 2>/dev/null || echo 2)
default_workers=$((cores < 6 ? cores : 6))
workers=${J6_FUZZ_WORKERS:-$default_workers}
build=$top/build-fuzz-long
mkdir -p "$home/logs" || exit 1
record=$home/runs.tsv
[ -s "$record" ] ||
    printf 'started\ttarget\tcommit\tminutes\tworkers\tcores\texecutions\tedges\tinstrumented\tfeatures\tcorpus_files\tcorpus_bytes\tnew_artifacts\tseconds\n' >"$record"

"$top/scripts/ensure-deps.sh" || exit 1
echo "== building the fuzz targets in $(basename "$build")/ =="
CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DJ6_FUZZ=ON -DJ6_BENCH=OFF >/dev/null || exit 1
cmake --build "$build" -j "$workers" --target fuzz_seed_writer \
    $(printf '%s_fuzz ' "${targets[@]}") || exit 1
seeds=$home/seeds
"$build/test-bin/fuzz_seed_writer" "$seeds" || exit 1

commit=$(git -C "$top" rev-parse --short HEAD 2>/dev/null || echo unknown)
git -C "$top" diff --quiet HEAD 2>/dev/null || commit="$commit+changes"

# Options every run of a target gets; the database targets leave some of
# what a fatal report allocated, so leaks are not looked for there (as under
# ctest).
fuzz_env() {
    case $1 in
    dbase | j6db_export) echo "ASAN_OPTIONS=detect_leaks=0" ;;
    *) echo "ASAN_OPTIONS=" ;;
    esac
}

status=0
for target in "${targets[@]}"; do
    bin=$build/test-bin/${target}_fuzz
    dir=$home/$target
    corpus=$dir/corpus
    artifacts=$dir/artifacts
    scratch=$dir/scratch
    mkdir -p "$corpus" "$artifacts" || exit 1
    extra=("$seeds/$target")
    for kept in regressions corpus; do
        [ -d "$top/tests/fuzz/$kept/$target" ] && extra+=("$top/tests/fuzz/$kept/$target")
    done

    stamp=$(date -u +%Y%m%dT%H%M%SZ)
    log=$home/logs/$target-$stamp.log
    artifacts_before=$(find "$artifacts" -type f | wc -l)
    touch "$dir/run-started"
    echo "== $target: $minutes min, $workers workers on $cores cores, commit $commit =="
    echo "   corpus $corpus ($(find "$corpus" -type f | wc -l) files), log $log"

    # The run is cut into slices of at most ten minutes, each a libFuzzer job
    # of its own, J6_FUZZ_WORKERS at a time, all growing the one corpus. A
    # job that finds a crash, a timeout or an out-of-memory input keeps it as
    # an artifact and ends; the next slice takes its place, and when the
    # slices run out early another round starts, until the time is used.
    jobs_dir=$home/logs/$target-$stamp.jobs
    rm -rf "$scratch" && mkdir -p "$scratch" "$jobs_dir"
    started=$(date +%s)
    fuzz_rc=0
    for ((round = 1; ; round++)); do
        left=$((minutes * 60 - ($(date +%s) - started)))
        [ "$left" -ge 30 ] || break
        slices=$(((left + 599) / 600))
        mkdir -p "$jobs_dir/round$round"
        (cd "$jobs_dir/round$round" && env TMPDIR="$scratch" $(fuzz_env "$target") "$bin" \
            -jobs=$((slices * workers)) -workers="$workers" \
            -max_total_time=$((left / slices)) -max_len=12000 -timeout=20 -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="$artifacts/" \
            "$corpus" "${extra[@]}") >>"$log" 2>&1 || fuzz_rc=$?
    done
    seconds=$(($(date +%s) - started))

    # Minimise: keep only the inputs that add coverage.
    merged=$dir/corpus.merged
    rm -rf "$merged" && mkdir -p "$merged"
    if env TMPDIR="$scratch" $(fuzz_env "$target") "$bin" -merge=1 -max_len=12000 -timeout=20 \
        -rss_limit_mb=2048 "$merged" "$corpus" "${extra[@]}" >>"$log" 2>&1; then
        rm -rf "$corpus" && mv "$merged" "$corpus"
    else
        echo "   the merge failed (see the log); the unminimised corpus is kept"
        rm -rf "$merged"
        status=1
    fi
    rm -rf "$scratch"

    # Every job's log ends with its final statistics; the merge names the
    # edges the minimised corpus covers, out of those the target has.
    execs=$(cat "$jobs_dir"/round*/fuzz-*.log 2>/dev/null |
        awk '/^stat::number_of_executed_units:/ { n += $2 } END { print n + 0 }')
    edges=$(sed -nE 's/.* ([0-9]+) new coverage edges.*/\1/p' "$log" | tail -n 1)
    features=$(sed -nE 's/.* ([0-9]+) new features added.*/\1/p' "$log" | tail -n 1)
    instrumented=$(sed -nE 's/.*Loaded 1 modules +\(([0-9]+) inline 8-bit counters.*/\1/p' \
        "$jobs_dir"/round1/fuzz-0.log | head -n 1)
    files=$(find "$corpus" -type f | wc -l)
    bytes=$(du -sb "$corpus" | cut -f1)
    found=$(($(find "$artifacts" -type f | wc -l) - artifacts_before))
    printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$stamp" "$target" \
        "$commit" "$minutes" "$workers" "$cores" "$execs" "${edges:-0}" "${instrumented:-0}" \
        "${features:-0}" "$files" "$bytes" "$found" "$seconds" >>"$record"
    echo "   executions $execs in $seconds s, edges ${edges:-0} of ${instrumented:-0}," \
        "features ${features:-0}, corpus $files files ($bytes bytes)"
    if [ "$found" -gt 0 ]; then
        echo "   $found new artifact(s) in $artifacts:"
        find "$artifacts" -type f -newer "$dir/run-started" | sed 's/^/     /'
        status=1
    elif [ "$fuzz_rc" -ne 0 ]; then
        echo "   libFuzzer ended with status $fuzz_rc (see the log)"
        status=1
    fi
done

echo "== executions recorded in $record =="
awk -F'\t' 'NR > 1 { runs[$2]++; execs[$2] += $7; if ($4 > longest[$2]) longest[$2] = $4 }
    END { for (t in runs) printf "   %-13s %3d runs  %12d executions  longest %d min\n",
          t, runs[t], execs[t], longest[t] }' "$record" | sort
exit $status
