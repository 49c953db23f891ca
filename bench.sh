#!/usr/bin/env bash
# Installs what is missing and builds (as ./test.sh does), then runs the benchmark and prints its
# table: offscreen, and under X too when DISPLAY is set; then the hall's (eight mats through
# Mosquitto, the hall's program and its page in Chromium), which says "skipped" for what this
# machine lacks. Arguments go to the first benchmark, e.g.
#   ./bench.sh --bout-seconds 60 --runs 1      # shorter bouts
#   ./bench.sh --quick                          # a smoke run of a few seconds (the hall's too)
#   ./bench.sh --hall [--quick]                 # the hall's benchmark alone (~3 min; quick ~20 s)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/scripts/setup.sh"
cd "${BUILD_DIR:-$root/build}"
# A desktop session's runtime folder is private and in memory (tmpfs), and the program keeps its
# journal there: without one, the benchmark makes one in /dev/shm for this run and removes it
# after, with the journals of every mat the run started.
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
  if [[ -d /dev/shm ]]; then
    XDG_RUNTIME_DIR="$(mktemp -d /dev/shm/plinthor-bench-XXXXXX)"
  else
    XDG_RUNTIME_DIR="$(mktemp -d /tmp/plinthor-bench-XXXXXX)"
  fi
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
hall=(./bench/hall/plinthor_hall_bench --hall)
if [[ "${1:-}" == "--hall" ]]; then
  shift
  "${hall[@]}" "$@"
  exit
fi
echo "load average before the run: $(cut -d' ' -f1-3 /proc/loadavg) (figures taken above ~1 are not representative)"
rc=0
./bench/plinthor_bench "$@" || rc=$?
for a in "$@"; do [[ "$a" == "--quick" ]] && hall+=(--quick); done
"${hall[@]}" || rc=$?
exit "$rc"
