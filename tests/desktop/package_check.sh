#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian packages of the build folder $1 in a temporary folder, as `cpack -G DEB` in the
# build folder does, checks what they hold and where, and has lintian look at them: not one error
# or warning, with the pedantic checks too.
# Usage: package_check.sh BUILD_DIR VERSION
set -euo pipefail
build=$1 version=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "package check: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$stage" >"$stage/cpack.out" 2>&1 \
  || { cat "$stage/cpack.out" >&2; fail "cpack failed"; }
arch=$(dpkg --print-architecture)
program="$stage/quorbit_${version}_${arch}.deb"
tools="$stage/quorbit-tools_${version}_${arch}.deb"
[ -f "$program" ] && [ -f "$tools" ] || fail "cpack made $(ls "$stage"/*.deb 2>/dev/null)"

# Each file in the package it belongs to; no maintainer scripts (the library is a private one).
contents() { dpkg-deb --contents "$1" | awk '{print $6}' | sed 's|^\./|/|'; }
contents "$program" >"$stage/program.list"
contents "$tools" >"$stage/tools.list"
for f in /usr/share/man/man1/quorbit.1.gz /usr/share/bash-completion/completions/quorbit \
         /usr/share/doc/quorbit/copyright /usr/share/doc/quorbit/changelog.gz \
         /usr/share/doc/quorbit/README.md /usr/lib/quorbit/libutils.so; do
  grep -qx "$f" "$stage/program.list" || fail "quorbit lacks $f"
done
for f in /usr/share/man/man1/quorbit-service.1.gz /usr/share/man/man1/quorbit-inspect.1.gz \
         /usr/share/man/man1/quorbit-tour.1.gz /usr/lib/quorbit/quorbit-tour \
         /usr/share/doc/quorbit-tools/copyright /usr/share/doc/quorbit-tools/changelog.gz \
         /usr/share/doc/quorbit-tools/README.md; do
  grep -qx "$f" "$stage/tools.list" || fail "quorbit-tools lacks $f"
done
! grep -q '^/usr/share/doc/quorbit/' "$stage/tools.list" \
  || fail "quorbit-tools puts files into the doc folder of quorbit"
for deb in "$program" "$tools"; do
  mkdir "$stage/control"
  dpkg-deb --control "$deb" "$stage/control"
  for script in preinst postinst prerm postrm triggers; do
    [ ! -e "$stage/control/$script" ] || fail "$(basename "$deb") has a $script"
  done
  rm -rf "$stage/control"
done
dpkg-deb --field "$program" Maintainer | grep -q '^[^<>]* <[^<>@ ]*@[^<> ]*>$' \
  || fail "the Maintainer field has no address"

lintian --pedantic --info --tag-display-limit 0 --fail-on error,warning "$program" "$tools" \
  >"$stage/lintian.out" 2>&1 || { cat "$stage/lintian.out" >&2; fail "lintian has errors or warnings"; }
