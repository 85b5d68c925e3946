#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build folder $1 under a temporary DESTDIR with the prefix /usr, checks the layout,
# validates the desktop entry and the metainfo, runs the installed launcher, and runs the installed
# tour program's tour.
# Usage: install_check.sh BUILD_DIR DESKTOP_ID VERSION
set -euo pipefail
build=$1 id=$2 version=$3
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "install check: $*" >&2; exit 1; }

DESTDIR="$stage/root" cmake --install "$build" --prefix /usr >/dev/null 2>"$stage/install.err" \
  || { cat "$stage/install.err" >&2; fail "cmake --install failed"; }
root="$stage/root/usr"

for f in bin/quorbit lib/quorbit/Quorbit lib/quorbit/libutils.so lib/quorbit/QuorbitRes.rcc \
         bin/quorbit-service bin/quorbit-inspect lib/quorbit/quorbit-inspect \
         bin/quorbit-tour lib/quorbit/quorbit-tour \
         "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
         "share/icons/hicolor/scalable/apps/$id.svg"; do
  [ -e "$root/$f" ] || fail "missing $f"
done
for size in 48 64 128 256; do
  png="$root/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$png" ] || fail "missing the ${size} px icon"
  # The PNG header's width and height fields.
  dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$dims" = "${size}x${size}" ] || fail "the ${size} px icon is $dims"
done
[ -L "$root/bin/quorbit" ] || fail "bin/quorbit is no launcher link"
# The test driver (and the tour that uses it) stays out of the program and its library.
for f in lib/quorbit/Quorbit lib/quorbit/libutils.so; do
  driver=$(nm -C "$root/$f" | grep -c 'ui::testing::') || true
  [ "$driver" -eq 0 ] || fail "$f carries $driver symbols of the test driver (ui::testing)"
done

# The manual pages, the shell completion, and in each package's own doc folder its licence (the
# machine-readable copyright file) and changelog.
for f in share/man/man1/quorbit.1.gz share/man/man1/quorbit-service.1.gz \
         share/man/man1/quorbit-inspect.1.gz share/man/man1/quorbit-tour.1.gz \
         share/bash-completion/completions/quorbit \
         share/doc/quorbit/README.md share/doc/quorbit/copyright share/doc/quorbit/changelog.gz \
         share/doc/quorbit-tools/README.md share/doc/quorbit-tools/copyright \
         share/doc/quorbit-tools/changelog.gz; do
  [ -f "$root/$f" ] || fail "missing $f"
done
for page in quorbit quorbit-service quorbit-inspect quorbit-tour; do
  text=$(gzip -dc "$root/share/man/man1/$page.1.gz") || fail "the manual page of $page is no gzip file"
  grep -q "^\.TH .* \"Quorbit $version\"" <<<"$text" || fail "the manual page of $page is not of $version"
  ! grep -q '@[A-Z_]*@' <<<"$text" || fail "the manual page of $page has a blank left unfilled"
done
for doc in quorbit quorbit-tools; do
  head -1 "$root/share/doc/$doc/copyright" \
    | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    || fail "share/doc/$doc/copyright is no machine-readable copyright file"
  grep -qx 'License: GPL-3.0-or-later' "$root/share/doc/$doc/copyright" \
    || fail "share/doc/$doc/copyright names no GPL-3.0-or-later"
  gzip -dc "$root/share/doc/$doc/changelog.gz" | head -1 | grep -q "^quorbit ($version) " \
    || fail "the changelog of $doc has no entry for $version at its top"
done
# The completion offers every option that --help lists in its table of options (the toolkit's own
# options are named in its prose).
options=$("$root/bin/quorbit" --help | grep -- '^  -' | grep -o -- ' -[-a-z]*' | tr -d ' ' \
          | sort -u | tr '\n' ' ')
offered=$(bash -c 'source "$1"; COMP_WORDS=(quorbit -); COMP_CWORD=1; _quorbit
                   printf "%s\n" "${COMPREPLY[@]}"' _ "$root/share/bash-completion/completions/quorbit" \
          | sort -u | tr '\n' ' ')
[ -n "$options" ] && [ "$offered" = "$options" ] \
  || fail "the completion offers '$offered', --help lists '$options'"

desktop-file-validate "$root/share/applications/$id.desktop" || fail "the desktop entry is invalid"
grep -qx "Icon=$id" "$root/share/applications/$id.desktop" || fail "the entry names another icon"
appstreamcli validate --pedantic --no-net --explain "$root/share/metainfo/$id.metainfo.xml" \
  >"$stage/as.out" || { cat "$stage/as.out" >&2; fail "the metainfo is invalid"; }
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$root/share/metainfo/$id.metainfo.xml" \
  || fail "the metainfo names no licence"
grep -q "<release version=\"$version\"" "$root/share/metainfo/$id.metainfo.xml" \
  || fail "the metainfo has another release than $version"

# The installed program starts through the launcher, from its private folder.
out=$("$root/bin/quorbit" --version) || fail "quorbit --version failed"
[ "$out" = "Quorbit $version" ] || fail "quorbit --version printed '$out'"
"$root/bin/quorbit" --help | grep -q -- '--service URL' || fail "quorbit --help lacks the options"
status=0
"$root/bin/quorbit" --no-such-option 2>"$stage/err" || status=$?
[ "$status" -eq 2 ] || fail "an unknown option ended with $status, not 2"
grep -q 'unknown option --no-such-option' "$stage/err" || fail "an unknown option is not named"
# The tour is the tour program's: the program refuses --tour, the tour program names it.
status=0
"$root/bin/quorbit" --tour "$stage/no-tour" 2>"$stage/err" || status=$?
[ "$status" -eq 2 ] || fail "quorbit --tour ended with $status, not 2"
grep -q 'unknown option --tour' "$stage/err" || fail "quorbit --tour is not refused as unknown"
"$root/bin/quorbit-tour" --help | grep -q -- '--tour FOLDER' \
  || fail "quorbit-tour --help lacks --tour"

# Without a display the program says so and ends, before anything of its own is made.
mkdir -m 700 "$stage/no-display"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$stage/no-display" \
  XDG_CONFIG_HOME="$stage/no-display" XDG_CACHE_HOME="$stage/no-display" \
  "$root/bin/quorbit" 2>"$stage/err" || status=$?
[ "$status" -eq 1 ] || fail "a start without a display ended with $status, not 1"
grep -qx 'Quorbit: no display (DISPLAY/WAYLAND_DISPLAY unset)' "$stage/err" \
  || fail "a start without a display does not say so"
[ -z "$(ls -A "$stage/no-display")" ] || fail "a start without a display left files behind"
# quorbit-inspect finds the program's library beside itself: a purge of an empty cache folder.
mkdir "$stage/cache"
out=$("$root/bin/quorbit-inspect" entry 7 "$stage/cache" 0) || true
[ "$out" = '{"result":"0x00000000"}' ] || fail "the installed quorbit-inspect cannot call its library"

# The installed tour program runs from the private folder with the program's library and bundle: a
# tour against the installed service, with folders of its own, and without a display, as on a
# build machine.
export XDG_CONFIG_HOME="$stage/config" XDG_CACHE_HOME="$stage/cache-home" XDG_RUNTIME_DIR="$stage/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
password="check-$RANDOM$RANDOM"
QUORBIT_DEMO_PASSWORD="$password" "$root/bin/quorbit-service" --port 0 >"$stage/service.out" &
service=$!
# A timed start left armed (by a program that failed or was killed) goes with the run's folders,
# so that no waiter stays behind to start the removed program later.
stop_waiter() {
  local waiter
  waiter=$(cat "$XDG_RUNTIME_DIR/Quorbit/wake.pid" 2>/dev/null) || return 0
  [ -n "$waiter" ] && kill "$waiter" 2>/dev/null
  return 0
}
trap 'kill $service 2>/dev/null; wait $service 2>/dev/null; stop_waiter; rm -rf "$stage"' EXIT
for _ in $(seq 50); do grep -q listening "$stage/service.out" && break; sleep 0.1; done
port=$(sed -n 's/^listening 127.0.0.1:\([0-9]*\)$/\1/p' "$stage/service.out")
[ -n "$port" ] || fail "the installed quorbit-service did not start"
status=0
QUORBIT_PASSWORD="$password" env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
  "$root/bin/quorbit-tour" --service "http://127.0.0.1:$port/" --sign-in-from-env demo \
  --tour "$stage/tour" >/dev/null || status=$?
[ "$status" -eq 18 ] || fail "the installed program's tour ended with $status, not 18"
# A normal close clears the timed start: a waiter still holds its lock only when one was left armed.
wake="$XDG_RUNTIME_DIR/Quorbit/wake.pid"
[ ! -e "$wake" ] || flock -n "$wake" true \
  || fail "the installed program's tour left its timed start armed"
[ -s "$stage/tour/1-friends.png" ] || fail "the installed program's tour made no pictures"
