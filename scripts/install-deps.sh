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
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
