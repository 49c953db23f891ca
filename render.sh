#!/usr/bin/env bash
# Renders both windows in a representative bout to PNG files (default: docs/):
# the scoreboard maximised on a 1920 x 1080 second monitor, the console at its designed size.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/scripts/setup.sh"
build="${BUILD_DIR:-$root/build}"
out="${1:-$root/docs}"
# Headless, with the two monitors the tests use: the program itself places the scoreboard.
QT_QPA_PLATFORM="offscreen:configfile=$root/tests/screens-two.json" "$build/tools/plinthor_render" "$out"
