#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (-O1, AddressSanitizer, UndefinedBehaviorSanitizer)
# in their own folder, build-fuzz/, and runs each for a bounded time on its corpus. A crash, a
# leak, undefined behaviour or a broken promise of a reader fails the run; the input that did it
# is kept in build-fuzz/fuzz/artifacts/ (run the target on that file to see it again).
#
#   scripts/fuzz.sh                                # every target, 30 s each
#   FUZZ_SECONDS=600 scripts/fuzz.sh fuzz_list     # one target, longer
#
# What a run finds that is new stays in build-fuzz/fuzz/found-<target>/, not in the repository;
# fuzz/corpus/<target>/ holds a handful of real inputs and every input that once failed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${FUZZ_SECONDS:-30}"
targets=("$@")
((${#targets[@]})) || targets=(fuzz_state fuzz_list fuzz_http)

start=$(date +%s)
cmake -S "$root" -B "$build" -DPLINTHOR_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE= >/dev/null
cmake --build "$build" --target "${targets[@]}" -j"$(nproc)"
built=$(date +%s)

export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# LeakSanitizer needs ptrace, which some containers forbid (see scripts/sanitize.sh).
leaks=1
if ! "$build/fuzz/${targets[0]}" -runs=0 -detect_leaks=1 "$root/fuzz/corpus/${targets[0]#fuzz_}" \
  >/dev/null 2>"$build/fuzz/lsan-probe.log" &&
  grep -q "LeakSanitizer has encountered a fatal error" "$build/fuzz/lsan-probe.log"; then
  echo "LeakSanitizer cannot run here (no ptrace): the fuzzers run without the leak check"
  leaks=0
fi

artifacts="$build/fuzz/artifacts"
mkdir -p "$artifacts"
summary=()
failed=0
for t in "${targets[@]}"; do
  name="${t#fuzz_}"
  found="$build/fuzz/found-$t"
  log="$build/fuzz/$t.log"
  mkdir -p "$found"
  echo "== $t: ${seconds} s"
  # -timeout: one input that takes seconds is a hang; -rss_limit_mb: memory that grows is a leak.
  if ! "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -detect_leaks="$leaks" -dict="$root/fuzz/$name.dict" -artifact_prefix="$artifacts/$t-" \
    -print_final_stats=1 "$found" "$root/fuzz/corpus/$name" >"$log" 2>&1; then
    failed=1
    grep -E "fuzz_[a-z]+: |ERROR|SUMMARY|runtime error|Test unit written" "$log" | head -20 || true
    echo "$t FAILED: the whole output is in $log"
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  # Edges reached (cov) of those instrumented (our layers and the target; Qt has none), and features.
  cov=$(grep -oE '(DONE|INITED) +cov: [0-9]+ ft: [0-9]+' "$log" | tail -1 | sed -E 's/^[A-Z]+ +cov: ([0-9]+) ft: ([0-9]+)/\1 \2/')
  edges=$(sed -nE 's/^INFO: Loaded 1 modules +\(([0-9]+) inline 8-bit counters.*/\1/p' "$log" | head -1)
  summary+=("$(printf '%-11s %9s runs %7s exec/s  %s of %s edges, %s features' "$t" "${runs:-?}" "${rate:-?}" \
    "${cov% *}" "${edges:-?}" "${cov#* }")")
done
end=$(date +%s)

echo "== fuzzing: build $((built - start)) s, runs $((end - built)) s"
printf '%s\n' "${summary[@]}"
exit "$failed"
