#!/usr/bin/env bash
# Renders both windows in a representative bout to PNG files (default: docs/):
#   render.sh [folder]            the scoreboard maximised on a 1920 x 1080 second monitor, and
#                                 the console at its designed size, in Turkish (scoreboard.png,
#                                 console.png) and in English (scoreboard-en.png, console-en.png)
#   render.sh [folder] WxH ...    the scoreboard on a second monitor of each size, with two
#                                 long names: scoreboard-WxH.png
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/scripts/setup.sh"
build="${BUILD_DIR:-$root/build}"
out="${1:-$root/docs}"
shift || true
# Headless, with two monitors: the program itself places the scoreboard.
if (($# == 0)); then
  for language in tr en; do
    PLINTHOR_RENDER_LANGUAGE=$language QT_QPA_PLATFORM="offscreen:configfile=$root/tests/screens-two.json" \
      "$build/tools/plinthor_render" "$out"
  done
  exit
fi
screens="$(mktemp --suffix=.json)"
trap 'rm -f "$screens"' EXIT
for size in "$@"; do
  [[ $size =~ ^([0-9]+)x([0-9]+)$ ]] || { echo "not a size: $size (e.g. 1024x768)" >&2; exit 2; }
  w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]}
  cat >"$screens" <<JSON
{"screens":[{"name":"A","x":0,"y":0,"width":1280,"height":1024,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1},
 {"name":"B","x":1280,"y":0,"width":$w,"height":$h,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]}
JSON
  QT_QPA_PLATFORM="offscreen:configfile=$screens" "$build/tools/plinthor_render" "$out" "$size"
done
