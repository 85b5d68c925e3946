#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The run command: installs what is missing, builds the program, its tour program and the local
# service (nothing else), starts quorbit-service with its demo data and opens Quorbit against it,
# signed in as the demo user. With a display the program opens in a window sized like a phone;
# without one the tour program quorbit-tour (the program with its tour) walks through the main
# views off the screen and writes a picture of each into build/tour/, printing their paths.
#
# QUORBIT_DIALECT=gnusocial runs the service as a GNU social server (public, tag, group and search
# timelines, threads, server uploads); the default is the 2010 interface.
#
# The run keeps its settings, sealed password and key, cache and service files in one temporary
# folder, which it removes on every way out (a normal close, a failure, Ctrl+C).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/install-deps.sh
# A configured tree reconfigures itself when a CMake file changed.
[ -f build/default/build.ninja ] || cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target Quorbit quorbit-tour quorbit-service \
  >/dev/null
bin="$root/build/default/bin"

work=$(mktemp -d "${TMPDIR:-/tmp}/quorbit-run.XXXXXX")
service=""

# A timed start armed by this run's program (left behind when it was stopped by a signal) would
# start it again later without this run's folders. Only a wake-up of this build's program is
# cleared, never that of an installed Quorbit.
clear_wake_up() {
  local unit="quorbit-wake-$(id -u)"
  if command -v systemctl >/dev/null &&
    systemctl --user show -p ExecStart "$unit.service" 2>/dev/null | grep -qF "$bin/Quorbit"; then
    systemctl --user stop "$unit.timer" "$unit.service" 2>/dev/null || true
  fi
  local folder pid
  for folder in "${XDG_RUNTIME_DIR:-}/Quorbit" "/tmp/quorbit-$(id -u)"; do
    [ -f "$folder/wake.pid" ] || continue
    pid=$(tr -dc 0-9 <"$folder/wake.pid")
    # The waiter is a shell that names the program among its arguments; once it has started the
    # program, the process is the program itself. It leads a process group of its own: ending the
    # group ends the sleep the shell is waiting in too.
    if [ -n "$pid" ] && tr '\0' '\n' 2>/dev/null <"/proc/$pid/cmdline" | grep -qxF "$bin/Quorbit"; then
      kill -- "-$pid" 2>/dev/null || kill "$pid" 2>/dev/null || true
    fi
  done
}

clean_up() {
  if [ -n "$service" ]; then
    kill "$service" 2>/dev/null || true
    wait "$service" 2>/dev/null || true
  fi
  clear_wake_up
  rm -rf "$work"
}
trap clean_up EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

export XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config"
mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$work/runtime}"
password="demo-$(od -An -N6 -tx1 /dev/urandom | tr -d ' \n')"
export QUORBIT_DEMO_PASSWORD="$password"
"$bin/quorbit-service" --port 0 --dialect "${QUORBIT_DIALECT:-2010}" >"$work/service.out" 2>"$work/service.err" &
service=$!
for _ in $(seq 50); do grep -q listening "$work/service.out" && break; sleep 0.1; done
port=$(sed -n 's/^listening 127.0.0.1:\([0-9]*\)$/\1/p' "$work/service.out")
[ -n "$port" ] || { echo "quorbit-service did not start:" >&2; cat "$work/service.err" >&2; exit 1; }
base="http://127.0.0.1:$port/"
echo "quorbit-service is listening on $base (demo user: demo)"

# The program stores the address, remembers the demo sign-in (the password handed over in the
# environment only, which it clears at once) and starts signed in.
export QUORBIT_PASSWORD="$password"
# A normal close ends the program with exit code 18.
status=0
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  "$bin/Quorbit" --service "$base" --sign-in-from-env demo || status=$?
else
  shots="$root/build/tour"
  rm -rf "$shots"
  echo "No display: a tour of the main views, pictures in $shots"
  QT_QPA_PLATFORM=offscreen "$bin/quorbit-tour" --service "$base" --sign-in-from-env demo \
    --tour "$shots" || status=$?
  echo "Screenshots are in $shots"
fi
[ "$status" -eq 18 ] || { echo "Quorbit ended with exit code $status" >&2; exit 1; }
