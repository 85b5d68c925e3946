#!/usr/bin/env bash
# The run command: installs what is missing, builds, starts quorbit-service with its demo data and
# runs Quorbit against it, signed in as the demo user. Until the program's window exists, it shows
# what the program's own code reads from the service: the friends timeline, mentions and direct
# messages of the demo user, through quorbit-inspect.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" >/dev/null
bin=build/default/bin

work=$(mktemp -d)
export XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config"
password="demo-$(od -An -N6 -tx1 /dev/urandom | tr -d ' \n')"
export QUORBIT_DEMO_PASSWORD="$password"
"$bin/quorbit-service" --port 0 >"$work/service.out" 2>"$work/service.err" &
service=$!
trap 'kill $service 2>/dev/null; wait $service 2>/dev/null || true' EXIT
for _ in $(seq 50); do grep -q listening "$work/service.out" && break; sleep 0.1; done
port=$(sed -n 's/^listening 127.0.0.1:\([0-9]*\)$/\1/p' "$work/service.out")
base="http://127.0.0.1:$port/"
echo "quorbit-service is listening on $base (demo user: demo)"

for name in read-api service versioned-api; do "$bin/quorbit-inspect" setting "$name" "$base" >/dev/null; done
"$bin/quorbit-inspect" setting photo "${base}photo/" >/dev/null
"$bin/quorbit-inspect" setting shortener "${base}short/" >/dev/null
"$bin/quorbit-inspect" setting maps "${base}mapsvc/" >/dev/null

if [ -x "$bin/Quorbit" ]; then
  exec "$bin/Quorbit" --service "$base"
fi

export QUORBIT_PASSWORD="$password"
for kind in Tweets Mentions DMReceived DMSent Favorites; do
  echo "== $kind"
  "$bin/quorbit-inspect" fetch --base "$base" --user demo --password-env QUORBIT_PASSWORD --kind "$kind"
  "$bin/quorbit-inspect" timeline --kind "$kind" --user demo "$XDG_CACHE_HOME/Quorbit/$kind.xml" |
    python3 -c 'import json,sys
d=json.load(sys.stdin)
for i in d["items"][:8]:
    print("  %-12s %-19s %s" % (i["screenName"], i["createdAt"] or "", i["text"][:70]))'
done
