#!/usr/bin/env bash
# Installs what is missing and builds (as ./test.sh does), then runs the benchmark and prints its
# table: offscreen, and under X too when DISPLAY is set. Arguments go to the benchmark, e.g.
#   ./bench.sh --bout-seconds 60 --runs 1      # shorter bouts
#   ./bench.sh --quick                          # a smoke run of a few seconds
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/scripts/setup.sh"
cd "${BUILD_DIR:-$root/build}"
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
  export XDG_RUNTIME_DIR=/tmp/plinthor-bench-runtime
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
fi
echo "load average before the run: $(cut -d' ' -f1-3 /proc/loadavg) (figures taken above ~1 are not representative)"
exec ./bench/plinthor_bench "$@"
