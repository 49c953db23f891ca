#!/usr/bin/env bash
# Runs the program under valgrind's memcheck for a whole scripted day: start-up, a bout run to
# its end by the real clock, the winner, the extra time, the scoreboard toggled and closed, and
# the console closed (tests/console/bout_driver.cpp, which does what main() does plus the script).
# Prints valgrind's leak summary and fails on any memory error or leak of ours.
# Needs valgrind (apt-get install valgrind). Takes a minute or two.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
command -v valgrind >/dev/null || { echo "valgrind is not installed (apt-get install valgrind)" >&2; exit 2; }
if [[ ! -x "$build/tests/console/bout_driver/bout_driver" ]]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
  cmake --build "$build" -j"$(nproc)" --target bout_driver
fi
log="$build/memcheck.log"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-/tmp}"
status=0
valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect,possible \
  --errors-for-leak-kinds=definite,indirect --error-exitcode=3 --num-callers=30 \
  --suppressions="$root/tools/valgrind/plinthor.supp" --log-file="$log" \
  "$build/tests/console/bout_driver/bout_driver" || status=$?
grep -E "ERROR SUMMARY|definitely lost|indirectly lost|possibly lost|still reachable|suppressed:" "$log" | sed 's/^==[0-9]*== */  /'
if ((status != 0)); then
  echo "memcheck found errors or leaks (exit $status); the whole report is in $log"
  exit 1
fi
echo "no memory error and no leak of ours; the whole report is in $log"
