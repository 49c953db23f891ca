#!/usr/bin/env bash
# Installs what the build, the program and the tests need (Debian 12, as root), then builds.
# Safe to run again: packages already there are not fetched, and the build is incremental.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
  cmake g++ make pkg-config clang-format
  qt6-base-dev qt6-multimedia-dev libgl-dev
  libqt6multimedia6 gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  fonts-liberation2 fonts-dejavu-core fonts-dejavu-extra fonts-quicksand fonts-bebas-neue fonts-urw-base35
  desktop-file-utils appstream dpkg-dev file lintian
  qt6-httpserver-dev qt6-websockets-dev chromium
  mosquitto mosquitto-clients libmosquitto-dev openssl
  clang libclang-rt-14-dev
  libx11-dev libxext-dev libxtst-dev zlib1g-dev
  qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
  locales
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests run under a Turkish locale too (decimal comma, dotless i): it must exist.
if ! locale -a 2>/dev/null | grep -qi '^tr_TR\.utf-\?8$'; then
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" sed -i 's/^# *\(tr_TR\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^tr_TR\.UTF-8 UTF-8' /etc/locale.gen || echo 'tr_TR.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  "${sudo_cmd[@]}" locale-gen >/dev/null
fi

build="${BUILD_DIR:-$root/build}"
extra=()
[[ "${CI:-}" == "true" ]] && extra+=(-DPLINTHOR_WERROR=ON)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "${extra[@]}" "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
