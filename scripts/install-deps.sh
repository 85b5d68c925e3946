#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages that building, testing, packaging and running Quorbit need. Safe
# to run again: it only calls apt-get when a package is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libexpat1-dev libcurl4-openssl-dev libssl-dev openssl libsqlite3-dev libsodium-dev libcpp-httplib-dev libgps-dev
  qt6-base-dev libgl-dev
  curl xvfb xauth
  # checking what the install lays out, and making the .deb packages (cpack -G DEB)
  desktop-file-utils appstream dpkg-dev file lintian
  # what the program hands over to the desktop: links (xdg-open), the Wayland session
  xdg-utils qt6-wayland
  # the desktop's services (notifications, media players, network) are reached over D-Bus; the
  # tests start a private bus of their own
  dbus-daemon
  # translations: lrelease turns Res/translations/*.ts into the bundle's .qm catalogues; the
  # German and French locales give the tests and the demo those languages' date formats
  qt6-l10n-tools qt6-tools-dev locales
  # bench_service's anchor: nginx serving a saved answer of the local service
  nginx-light
  # what a screen reader sees: the accessibility bus and a client of it, for the end-to-end check
  # of the program's accessible names (scripts/check-accessibility.sh)
  at-spi2-core python3-pyatspi
)

# The locales the translations are tested in; locale-gen only when one is missing.
ensure_locales() {
  local wanted=(de_DE.UTF-8 fr_FR.UTF-8) sudo_cmd="" need=0
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  for l in "${wanted[@]}"; do
    locale -a 2>/dev/null | grep -qix "${l/UTF-8/utf8}" && continue
    need=1
    grep -q "^${l} UTF-8" /etc/locale.gen 2>/dev/null ||
      echo "${l} UTF-8" | $sudo_cmd tee -a /etc/locale.gen >/dev/null
  done
  [ "$need" -eq 0 ] || $sudo_cmd locale-gen
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  ensure_locales
  exit 0
fi

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
ensure_locales
