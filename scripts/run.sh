#!/usr/bin/env bash
# The run command: installs what is missing, builds, starts quorbit-service with its demo data and
# opens Quorbit against it, signed in as the demo user. With a display the program opens in a
# window sized like a phone; without one it walks through the main views off the screen and writes
# a picture of each into a folder whose files it prints.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" >/dev/null
bin=build/default/bin

work=$(mktemp -d)
export XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config"
mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$work/runtime}"
password="demo-$(od -An -N6 -tx1 /dev/urandom | tr -d ' \n')"
export QUORBIT_DEMO_PASSWORD="$password"
"$bin/quorbit-service" --port 0 >"$work/service.out" 2>"$work/service.err" &
service=$!
trap 'kill $service 2>/dev/null; wait $service 2>/dev/null || true' EXIT
for _ in $(seq 50); do grep -q listening "$work/service.out" && break; sleep 0.1; done
port=$(sed -n 's/^listening 127.0.0.1:\([0-9]*\)$/\1/p' "$work/service.out")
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
  shots="$work/screenshots"
  echo "No display: a tour of the main views, pictures in $shots"
  QT_QPA_PLATFORM=offscreen "$bin/Quorbit" --service "$base" --sign-in-from-env demo \
    --tour "$shots" || status=$?
  echo "Screenshots are in $shots"
fi
[ "$status" -eq 18 ] || { echo "Quorbit ended with exit code $status" >&2; exit 1; }
