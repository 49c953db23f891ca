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
  bench_runtime="$XDG_RUNTIME_DIR"
  trap 'rm -rf "$bench_runtime"' EXIT
fi
# A hall's machine plays its cues through PulseAudio: without a sound server, the benchmark
# starts one of its own with a null sink for this run (the packages are the benchmark's alone).
bench_packages=(pulseaudio pulseaudio-utils sox)
missing=()
for p in "${bench_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  { "${sudo_cmd[@]}" apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; } ||
    echo "bench.sh: no ${missing[*]}: the cues are not measured"
fi
if command -v pulseaudio >/dev/null && ! pactl info >/dev/null 2>&1; then
  pulseaudio --daemonize=yes --exit-idle-time=-1 -n --load="module-null-sink sink_name=hall" \
    --load=module-native-protocol-unix 2>/dev/null || echo "bench.sh: PulseAudio did not start"
  trap 'pulseaudio --kill 2>/dev/null; rm -rf "${bench_runtime:-}"' EXIT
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
