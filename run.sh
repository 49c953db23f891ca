#!/usr/bin/env bash
# Installs what is missing, builds, and starts the scoreboard.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/scripts/setup.sh"
exec "${BUILD_DIR:-$root/build}/app/plinthor" "$@"
