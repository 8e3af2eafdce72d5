#!/usr/bin/env bash
# Runs the libFuzzer targets of a fuzz build, or merges what they found into
# the committed corpus.
#
# usage: fuzz/run.sh BUILD_DIR SECONDS [TARGET...]
#        fuzz/run.sh --merge BUILD_DIR [TARGET...]
#
# Fuzzing: all targets (or the ones named) at the same time for SECONDS
# each; FUZZ_JOBS processes in all (default: the number of cores), shared
# out evenly, at least one per target; a process that stops at a finding is
# started again until the time is up. Each target starts from its
# committed corpus fuzz/corpus/<name> and keeps what it adds in
# BUILD_DIR/fuzz-corpus/<name>; logs and findings (crash-*, leak-*,
# timeout-*, oom-*) go to BUILD_DIR/fuzz-runs/<name>/. At the end one line
# per target: executions per second per process (all executions over the
# time and the processes), coverage (edges and features of the process
# that got furthest), findings. The exit code is 1 when anything was found.
#
# Merging: the inputs of BUILD_DIR/fuzz-corpus/<name> that reach new edges of
# the committed corpus are copied into fuzz/corpus/<name> (libFuzzer's
# -merge=1), ready to be committed.
set -u
here=$(cd "$(dirname "$0")" && pwd)
all_targets="quillet marlin fettle marlin_defines attributes strings"

dict_for() {
  case "$1" in
    quillet) echo "$here/quillet.dict" ;;
    marlin|marlin_defines|attributes) echo "$here/marlin.dict" ;;
    *) echo "$here/separator.dict" ;;
  esac
}

# Inputs of the whole-program targets stay small: a run costs about the same
# for every declaration or tag, and half a kilobyte holds many of them.
# quillet reaches so many features that libFuzzer's entropic input schedule
# would take half of its time; it gets the plain schedule.
flags_for() {
  case "$1" in
    quillet) echo "-max_len=512 -entropic=0" ;;
    marlin) echo "-max_len=1024" ;;
    # The list sort and the replacements move items or text for every
    # step, by design: long inputs would cost quadratic time.
    strings) echo "-max_len=1024" ;;
    *) echo "-max_len=4096" ;;
  esac
}

# AddressSanitizer settings for many small runs in one process (measured
# on quillet's target; FUZZ_ASAN_OPTIONS replaces them all):
# - quarantine_size_mb=4 instead of 256: a run frees a few hundred
#   kilobytes, so the freed blocks of the run and of the few runs before it
#   stay poisoned (a use after free, also of a block that a reset should
#   have dropped, is still caught), and the allocator reuses memory that is
#   still in the cache instead of walking through fresh pages. 16 MB costs
#   about a seventh of the executions.
# - malloc_context_size=5 instead of 30: every allocation records its
#   stack; unwinding and storing 30 frames took an eighth of the time, 5
#   frames take a twentieth. A report shows the 5 innermost frames of the
#   allocation and of the free (and the whole stack of the bad access);
#   replaying the finding with fuzz_<name> FILE, or with fuzz_replay_<name>
#   FILE of build-asan, shows them whole.
# max_malloc_fill_size (new blocks filled with a pattern) stays at its
# default: once the targets stopped allocating a fresh page buffer and
# stream for every page, turning it off gained a few per cent at most, and
# the pattern makes a read of memory never written show.
export ASAN_OPTIONS=${FUZZ_ASAN_OPTIONS:-quarantine_size_mb=4:malloc_context_size=5}

merge=0
if [ "${1:-}" = "--merge" ]; then
  merge=1
  shift
fi
build=$(cd "${1:?usage: fuzz/run.sh BUILD_DIR SECONDS [TARGET...]}" && pwd)
shift
if [ $merge = 0 ]; then
  seconds=${1:?usage: fuzz/run.sh BUILD_DIR SECONDS [TARGET...]}
  shift
fi
targets=${*:-$all_targets}

if [ $merge = 1 ]; then
  mkdir -p "$build/fuzz-runs"
  for t in $targets; do
    new="$build/fuzz-corpus/$t"
    [ -d "$new" ] || continue
    before=$(ls "$here/corpus/$t" | wc -l)
    "$build/fuzz/fuzz_$t" -merge=1 -use_counters=0 -dict="$(dict_for "$t")" $(flags_for "$t") \
      "$here/corpus/$t" "$new" > "$build/fuzz-runs/$t.merge.log" 2>&1 ||
      { echo "$t: merge failed, see $build/fuzz-runs/$t.merge.log"; exit 1; }
    echo "$t: $(( $(ls "$here/corpus/$t" | wc -l) - before )) inputs added to fuzz/corpus/$t"
  done
  exit 0
fi

n_targets=$(echo $targets | wc -w)
jobs=${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}
per_target=$(( jobs / n_targets ))
[ $per_target -lt 1 ] && per_target=1

# One worker: fuzzes until the time is up. libFuzzer stops at a finding;
# the worker then starts it again (with the corpus grown so far), so that
# one finding does not end the target's share of the run. The workers of a
# target share its corpus folder and take in each other's finds every 10 s
# (-reload): libFuzzer looks at every file of the folder for that; every
# second (its default) it took 3% of quillet's time with 2,500 inputs in
# the folder, and a ten-minute run leaves about 10,000 there.
worker() {
  local t=$1 w=$2 work=$3 end=$4 k=0
  while :; do
    local left=$(( end - $(date +%s) ))
    [ $left -lt 2 ] && break
    (cd "$work" &&
     "$build/fuzz/fuzz_$t" -max_total_time=$left -timeout=10 -reload=10 -print_final_stats=1 \
       -artifact_prefix="$work/" -dict="$(dict_for "$t")" $(flags_for "$t") \
       "$build/fuzz-corpus/$t" "$here/corpus/$t" > "$work/worker$w.run$k.log" 2>&1)
    k=$(( k + 1 ))
  done
}

end=$(( $(date +%s) + seconds ))
for t in $targets; do
  [ -x "$build/fuzz/fuzz_$t" ] || { echo "no fuzz target $build/fuzz/fuzz_$t"; exit 2; }
  work="$build/fuzz-runs/$t"
  rm -rf "$work"
  mkdir -p "$work" "$build/fuzz-corpus/$t"
  for w in $(seq 1 $per_target); do
    worker "$t" "$w" "$work" "$end" &
  done
done
wait

found_any=0
for t in $targets; do
  work="$build/fuzz-runs/$t"
  execs=0; cov=0; ft=0
  for log in "$work"/worker*.log; do
    [ -f "$log" ] || continue
    e=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    # A run that ended at a finding prints no totals; its last status line
    # tells how far it got.
    [ -z "$e" ] && e=$(grep -E '^#[0-9]+' "$log" | tail -1 | sed -n 's/^#\([0-9]*\).*/\1/p')
    line=$(grep -E '^#[0-9]+.*cov: ' "$log" | tail -1)
    c=$(echo "$line" | sed -n 's/.* cov: \([0-9]*\).*/\1/p')
    f=$(echo "$line" | sed -n 's/.* ft: \([0-9]*\).*/\1/p')
    execs=$(( execs + ${e:-0} ))
    [ "${c:-0}" -gt $cov ] && cov=$c
    [ "${f:-0}" -gt $ft ] && ft=$f
  done
  findings=$(find "$work" -maxdepth 1 \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
             -o -name 'oom-*' \) | wc -l)
  [ $findings -gt 0 ] && found_any=1
  rate=$(( execs / (seconds * per_target) ))
  printf '%-15s %6d exec/s per process  coverage %5d edges %6d features  findings %d  (%d executions, %d processes)\n' \
    "$t" $rate $cov $ft $findings $execs $per_target
done
if [ $found_any = 1 ]; then
  echo "Findings are in $build/fuzz-runs/<target>/; replay one with $build/fuzz/fuzz_<target> FILE."
  exit 1
fi
exit 0
