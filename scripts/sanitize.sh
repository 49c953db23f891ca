#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (Debug) in its own
# folder and runs the tests there, headless. Any report fails the run: undefined behaviour
# aborts at its first occurrence. The benchmarks are neither built nor run: they time, and under
# the sanitizers they would only be slow. Arguments go to ctest, e.g. scripts/sanitize.sh -R random
#
# Leaks are checked too where LeakSanitizer can run; it needs ptrace, which some containers
# forbid, and then the run goes on without it (valgrind, scripts/memcheck.sh, covers leaks).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${SANITIZE_BUILD_DIR:-$root/build-asan}"
jobs="$(nproc)"

extra=()
[[ "${CI:-}" == "true" ]] && extra+=(-DPLINTHOR_WERROR=ON)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DPLINTHOR_SANITIZE=ON -DPLINTHOR_BENCHMARKS=OFF "${extra[@]}" >/dev/null
cmake --build "$build" -j"$jobs"

cd "$build"
export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
leaks=1
probe="$build/tests/console/console_tests/console_tests"
if ! ASAN_OPTIONS=detect_leaks=1 "$probe" tst_scoring -functions >/dev/null 2>"$build/lsan-probe.log" &&
  grep -q "LeakSanitizer has encountered a fatal error" "$build/lsan-probe.log"; then
  echo "LeakSanitizer cannot run here (no ptrace): leaks are left to scripts/memcheck.sh"
  leaks=0
fi
export ASAN_OPTIONS="detect_leaks=$leaks:strict_string_checks=1:detect_stack_use_after_return=1"
ctest --output-on-failure -j"$jobs" -E '^bench_' "$@"
